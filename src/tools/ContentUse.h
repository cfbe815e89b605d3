// What a scene is made of on disk: the scene file, the templates it instances (and theirs),
// the animator controllers it names and the clips they play, and the sounds of its audio
// managers' lists and audio sources. Read from the JSON alone, so
// that it also answers for files that do not load: the watcher follows a broken scene's
// files, and the content check lists what no scene uses.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Game {

struct ContentUse {
    std::set<std::string> templates;    // "runner": content/templates/runner.json
    std::set<std::string> controllers;  // "runner": content/anim/runner.controller.json
    std::set<std::string> clips;        // "runner_run": content/anim/runner_run.clip.json
    std::set<std::string> sounds;       // "coin": content/sounds/coin.wav (or .ogg)

    // Adds what `scene` uses; files that are missing or do not parse add nothing more.
    void AddScene(const std::filesystem::path& scene);
    // The files named above, the scene first, whether or not they exist (a missing one may
    // be made next).
    std::vector<std::filesystem::path> Files(const std::filesystem::path& scene) const;
};

// Files of the content folder that `use` leaves out: templates, controllers, clips, sounds.
std::vector<std::filesystem::path> UnusedContent(const ContentUse& use);

}  // namespace Game
