// The clips of the content, loaded by name from sounds/NAME.wav (or NAME.ogg, Ogg Vorbis, where
// no WAV is) on first use and kept until Clear. The library owns its references; sources holding a
// clip keep it alive after Clear. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioClipLibrary {
public:
    // The library of the content's sounds folder (Content::PathOf("sounds")), which scene
    // files name clips through.
    static AudioClipLibrary& Shared();

    // A library of another folder; empty means the content's sounds folder, looked up at
    // each load so that a changed content root is followed.
    explicit AudioClipLibrary(std::filesystem::path folder = {});

    // --- loading --------------------------------------------------------------------------
    // The clip of this name, read from NAME.wav or NAME.ogg on first use. Throws WavError
    // naming the file when it is missing (the .wav) or broken, std::invalid_argument for an
    // empty name or one with a path in it.
    AudioClipRef Get(std::string_view name);
    // Reads every NAME.wav and NAME.ogg of the folder not yet loaded, in name order; returns the
    // number of clips held. A broken file throws WavError and the clips read before it stay.
    std::size_t LoadAll();

    // --- what is held ---------------------------------------------------------------------
    // The clip when already loaded, else none; never reads a file.
    AudioClipRef Find(std::string_view name) const;
    std::size_t Count() const { return _clips.size(); }
    // Forgets every clip; the next Get reads the file again.
    void Clear() { _clips.clear(); }

    std::filesystem::path Folder() const;
    std::filesystem::path FileOf(std::string_view name) const;

private:
    std::filesystem::path _folder;
    std::map<std::string, AudioClipRef, std::less<>> _clips;
};

// Reads a WAV or (by its extension) Ogg Vorbis file into a clip of the given name. Throws
// WavError naming the file.
AudioClipRef LoadAudioClip(const std::filesystem::path& file, std::string name);

}  // namespace Engine
