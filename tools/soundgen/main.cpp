// soundgen: writes the game's sound clips into a folder: the short sound effects as WAV files,
// the long music as Ogg Vorbis, which the game streams. The samples are the same on every run
// and every machine (see Dsp.h); with a reference folder, the music's samples are written
// there as WAV files too, for the tests to compare the encoded music with (and one short
// effect as Ogg Vorbis, a stream short enough to loop in a test).
//
//   soundgen OUTPUT_FOLDER [REFERENCE_FOLDER]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "PuzzleEffects.h"
#include "RaceEffects.h"
#include "Song.h"
#include "engine/audio/WavFile.h"
#ifdef TR_SOUNDGEN_VORBIS
#include "OggWriter.h"
#endif

namespace {

struct Clip {
    const char* name;
    std::function<std::vector<double>()> render;
    double peak;         // full scale is 1
    bool music = false;  // long: encoded, and streamed by the game
};

// Written beside and renamed, so an interrupted build leaves no half file.
template <class Write>
void WriteAtomically(const std::filesystem::path& file, Write&& write) {
    std::filesystem::path partial = file;
    partial += ".part";
    write(partial);
    std::filesystem::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [REFERENCE_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path reference = argc == 3 ? argv[2] : "";
    using namespace SoundGen;
    const std::vector<Clip> clips = {
        {"Quorvane_BGM", [] { return RenderSong(MainTheme()); }, 0.89, true},
        {"Crazy_Fire", [] { return RenderSong(TitleTheme()); }, 0.89, true},
        {"GizaGiza", [] { return RenderSong(RaceTheme()); }, 0.89, true},
        {"excellent", Excellent, 0.85},
        {"cheer", Cheer, 0.85},
        {"awww", Awww, 0.8},
        {"count_beep", CountBeep, 0.6},
        {"count_go", CountGo, 0.7},
        {"result_fanfare", ResultFanfare, 0.8},
        {"result_row", RowPop, 0.6},
        {"button_click", ButtonClick, 0.7},
        {"coin", CoinChime, 0.6},
        {"lift", PieceLift, 0.5},
        {"drop", PieceDrop, 0.6},
        {"put_back", PiecePutBack, 0.45},
        {"push_down", PiecePushDown, 0.55},
        {"not_yet", NotYet, 0.45},
        {"slot_tick", SlotTick, 0.3},
        {"board_in", BoardIn, 0.35},
    };
    try {
        std::filesystem::create_directories(folder);
        if (!reference.empty()) std::filesystem::create_directories(reference);
        for (const Clip& clip : clips) {
            Engine::WavData wav;
            wav.sampleRate = SampleRate;
            wav.channels = 1;
            wav.samples = Master(clip.render(), clip.peak);
            const std::string name = clip.name;
            auto writeWav = [&](const std::filesystem::path& f) { Engine::WriteWav(f, wav); };
#ifdef TR_SOUNDGEN_VORBIS
            // One file per clip: a clip that changed its form leaves no older file behind.
            std::filesystem::remove(folder / (name + (clip.music ? ".wav" : ".ogg")));
            // Quality 0.5 keeps the music clean at about a tenth of its samples' size.
            auto writeOgg = [&](const std::filesystem::path& f) {
                WriteOgg(f, wav.samples, wav.channels, wav.sampleRate, 0.5f);
            };
            if (clip.music) {
                WriteAtomically(folder / (name + ".ogg"), writeOgg);
                if (!reference.empty()) WriteAtomically(reference / (name + ".wav"), writeWav);
                continue;
            }
            // A short clip to stream, for tests of streams across their loop's seam.
            if (!reference.empty() && name == "excellent")
                WriteAtomically(reference / (name + ".ogg"), writeOgg);
#endif
            // The browser's build has no encoder here: all its clips are WAV, compressed later.
            WriteAtomically(folder / (name + ".wav"), writeWav);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
