// soundgen: writes the game's sound clips as WAV files into a folder. The same bytes on every
// run and every machine (see Dsp.h), so builds are reproducible.
//
//   soundgen OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "Song.h"
#include "engine/audio/WavFile.h"

namespace {

struct Clip {
    const char* name;
    std::function<std::vector<double>()> render;
    double peak;  // full scale is 1
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    using namespace SoundGen;
    const std::vector<Clip> clips = {
        {"Quorvane_BGM", [] { return RenderSong(MainTheme()); }, 0.89},
        {"Crazy_Fire", [] { return RenderSong(TitleTheme()); }, 0.89},
        {"GizaGiza", [] { return RenderSong(RaceTheme()); }, 0.89},
        {"excellent", Excellent, 0.85},
        {"cheer", Cheer, 0.85},
        {"awww", Awww, 0.8},
    };
    try {
        std::filesystem::create_directories(folder);
        for (const Clip& clip : clips) {
            Engine::WavData wav;
            wav.sampleRate = SampleRate;
            wav.channels = 1;
            wav.samples = Master(clip.render(), clip.peak);
            // Written beside and renamed, so an interrupted build leaves no half file.
            const auto file = folder / (std::string(clip.name) + ".wav");
            const auto partial = folder / (std::string(clip.name) + ".wav.part");
            Engine::WriteWav(partial, wav);
            std::filesystem::rename(partial, file);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
