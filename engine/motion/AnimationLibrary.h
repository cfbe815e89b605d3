// Clip and controller files under content/anim, read once and shared: the library keeps every
// file it has read for the rest of the process (or until Clear). Main thread only.
//
// Names are relative to content/anim, with or without the file suffix: "runner_run" and
// "runner_run.clip.json" both name content/anim/runner_run.clip.json; "runner" names
// content/anim/runner.controller.json for LoadController.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimatorController.h"

namespace Engine {

// A clip or controller file that cannot be used; the message names the file and the member.
class AnimationFileError : public std::runtime_error {
public:
    explicit AnimationFileError(const std::string& what);
};

class AnimationLibrary {
public:
    // Throw AnimationFileError for a missing or broken file, one past
    // Limits::ContentFileBytes, or a name that could reach outside content/anim.
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view name);
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view name);

    static std::filesystem::path ClipPath(std::string_view name);
    static std::filesystem::path ControllerPath(std::string_view name);

    // The same from a file's text already in memory (nothing is cached); `file` names it in
    // messages. A controller's clips still come from LoadClip.
    static AnimationClip ParseClip(std::string_view text, const std::filesystem::path& file);
    static AnimatorController ParseController(std::string_view text,
                                              const std::filesystem::path& file);

    // Forgets the files read so far; animators keep the ones they hold.
    static void Clear();
};

}  // namespace Engine
