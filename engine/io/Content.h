// Where content lives (scenes, templates, animations, sounds, text resources) and the
// text resources loaded by name. The root defaults to "content" beside the executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Content {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // A path below the root ("scenes/race.json"); absolute paths are returned unchanged.
    static std::filesystem::path PathOf(std::string_view relative);
};

class TextResources {
public:
    // The text resource of this name from content/resources (the file NAME, NAME.json or
    // NAME.txt, first found); none when absent. Names with "/" or ".." are refused (none).
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace Engine
