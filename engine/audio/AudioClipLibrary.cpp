/*
 * Maps names to shared clips, with Reference as the single place where an entry is added. Get
 * builds on it by also loading the clip, and LoadAll calls Get for each name found in the folder.
 * Find only looks at the map.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"

namespace Engine {
namespace {

void CheckName(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("an audio clip needs a name");
    if (!IsContentName(name, false))
        throw std::invalid_argument("audio clip name \"" + Printable(name) +
                                    "\" must not contain a path or control characters");
}

}  // namespace

AudioClipRef LoadAudioClip(const std::filesystem::path& file, std::string name) {
    // Bypasses the library, so each call makes a separate clip with its own id, even for the same
    // file.
    AudioClipRef clip = AudioClip::FromFile(std::move(name), file);
    clip->Load();
    return clip;
}

AudioClipLibrary& AudioClipLibrary::Shared() {
    static AudioClipLibrary library;
    return library;
}

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path AudioClipLibrary::Folder() const {
    return _folder.empty() ? Content::PathOf("sounds") : _folder;
}

std::filesystem::path AudioClipLibrary::FileOf(std::string_view name) const {
    const std::filesystem::path wav = Folder() / (std::string(name) + ".wav");
    // Swaps the suffix of the finished WAV path, so a dot in the name survives: a.b gives a.b.wav,
    // then a.b.ogg.
    std::filesystem::path ogg = wav;
    ogg.replace_extension(".ogg");
    std::error_code ec;
    // The Ogg path is chosen only when it exists and the WAV does not; with both or neither, the
    // WAV path is returned.
    return !std::filesystem::exists(wav, ec) && std::filesystem::exists(ogg, ec) ? ogg : wav;
}

AudioClipRef AudioClipLibrary::Find(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

AudioClipRef AudioClipLibrary::Get(std::string_view name) {
    AudioClipRef clip = Reference(name);
    try {
        clip->Load();
    } catch (...) {
        // Reference has just found or added this name, so find cannot return end here, which erase
        // would not accept.
        _clips.erase(_clips.find(name));  // a broken clip is not held
        throw;
    }
    return clip;
}

AudioClipRef AudioClipLibrary::Reference(std::string_view name) {
    // A held name passed the check when it was added, so it skips both the check and the disk.
    if (AudioClipRef held = Find(name)) return held;
    CheckName(name);
    const std::filesystem::path file = FileOf(name);
    // Only absence is reported here; whatever else keeps the file from being read (a folder,
    // a link loop, no permission) the first read reports as it is.
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link counts as present and fails at
    // the first read.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
        throw WavError(file.string() + ": not found");
    AudioClipRef clip = AudioClip::FromFile(std::string(name), file);
    _clips.emplace(std::string(name), clip);
    return clip;
}

std::size_t AudioClipLibrary::LoadAll() {
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    std::vector<std::string> names;
    // If the folder cannot be opened, the iterator equals end and the loop is skipped, leaving the
    // error code for the test below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".wav" || entry.path().extension() == ".ogg"))
            names.push_back(entry.path().stem().string());
    if (ec) throw WavError(folder.string() + ": cannot list the sounds folder: " + ec.message());
    // Sorting fixes the load order and puts equal stems side by side for unique: b.wav, a.ogg and
    // a.wav become a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& name : names) Get(name);
    // Counts everything held, including clips that were there before this call.
    return _clips.size();
}

}  // namespace Engine
