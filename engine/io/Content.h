// Where content lives (scenes, templates, animations, sounds, text resources) and the text
// resources loaded by name. The root is process-wide and defaults to "content" beside the
// executable; set it once at start-up, from the main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Content {
public:
    // An empty path restores the default root.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // A path below the root ("scenes/race.json"); absolute paths are returned unchanged.
    static std::filesystem::path PathOf(std::string_view relative);
    // True when the file, with every symbolic link on the way followed, lies inside the
    // folder: a name can be checked, but only this shows where a link leads.
    static bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& file);
};

class TextResources {
public:
    // The text resource of this name from <root>/resources: the file NAME, NAME.json or
    // NAME.txt, the first that exists, read byte for byte. None when absent, and for names
    // that could reach outside the folder (see IsContentName; no "/" either). Throws
    // std::runtime_error naming the file when it exists but cannot be read, is past
    // Limits::ContentFileBytes, or is a link that leads outside the folder.
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace Engine
