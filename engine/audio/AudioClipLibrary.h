// The clips of the content, by name: sounds/NAME.wav, or NAME.ogg (Ogg Vorbis, streamed as it
// plays) where no WAV is, kept until Clear. Get reads a clip at once; Reference (what scene
// files use) only checks that its file is there, and the clip reads it when first played. The
// library owns its references; sources holding a clip keep it alive after Clear. Main thread
// only.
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
    // The clip of this name, read now (or already). Throws WavError naming the file when it
    // is missing or broken, std::invalid_argument for an empty name or one with a path in it.
    AudioClipRef Get(std::string_view name);
    // The clip of this name, to be read when first played. Throws as Get when its file is
    // missing or the name is bad; a broken file is reported when the clip is first used.
    AudioClipRef Reference(std::string_view name);
    // Reads every NAME.wav and NAME.ogg of the folder not yet read, in name order; returns
    // the number of clips held. A broken file throws WavError and the clips read before it
    // stay.
    std::size_t LoadAll();

    // --- what is held ---------------------------------------------------------------------
    // The clip when already loaded, else none; never reads a file.
    AudioClipRef Find(std::string_view name) const;
    std::size_t Count() const { return _clips.size(); }
    // Forgets every clip; the next Get reads the file again.
    void Clear() { _clips.clear(); }

    std::filesystem::path Folder() const;
    // NAME.ogg when there is one, else NAME.wav (whether or not it exists).
    std::filesystem::path FileOf(std::string_view name) const;

private:
    std::filesystem::path _folder;
    std::map<std::string, AudioClipRef, std::less<>> _clips;
};

// Reads a WAV file (or the headers of an Ogg Vorbis file, by its extension) into a clip of
// the given name. Throws WavError naming the file.
AudioClipRef LoadAudioClip(const std::filesystem::path& file, std::string name);

}  // namespace Engine
