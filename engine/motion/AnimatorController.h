// Animator controllers: boolean parameters, and states that each play one clip. An animator
// is in the first state whose conditions all hold, or in the default state when none does;
// a change of state starts the new state's clip from its beginning (no blending). A
// controller is immutable once finished and shared by every animator that uses it.
//
// File (content/anim/NAME.controller.json):
//   {"parameters": {"isRunning": false, "isWaving": false},
//    "defaultState": "Stand",
//    "states": [{"name": "Stand", "clip": "runner_stand"},
//               {"name": "Run", "clip": "runner_run", "when": {"isRunning": true}, "speed": 1},
//               {"name": "Wave", "clip": "runner_wave", "when": {"isWaving": true}}]}
// Parameters give their value at start. Clips are named as in content/anim ("runner_run" is
// content/anim/runner_run.clip.json). "defaultState" defaults to the first state; every other
// state needs conditions ("when"). "speed" (default 1, not below 0) scales the clip's time.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/AnimationClip.h"

namespace Engine {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::uint16_t parameter = 0;  // index into the controller's parameters
    bool value = true;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Filled by Finish: for each target of the clip, its index in targetPaths.
    std::vector<std::uint16_t> targetSlots;
};

class AnimatorController {
public:
    std::string name;  // the file it came from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::size_t defaultState = 0;
    // Filled by Finish: every path that some state's clip animates, once each.
    std::vector<std::string> targetPaths;

    // --- lookup -----------------------------------------------------------------------------
    int FindParameter(std::string_view parameter) const;  // -1 when there is none
    int FindState(std::string_view state) const;          // -1 when there is none
    // The state for these parameter values (one per parameter).
    std::size_t SelectState(const std::vector<std::uint8_t>& values) const;

    // --- building ---------------------------------------------------------------------------
    // Checks the states and fills targetPaths and targetSlots; throws std::runtime_error
    // naming the state at fault. Call it after filling a controller in code.
    void Finish();

    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string&)>;
    // Reads and finishes a controller; clips come from `loadClip`. Throws std::runtime_error
    // naming the member at fault (the caller adds the file).
    static AnimatorController FromJson(const nlohmann::json& json, std::string name,
                                       const ClipLoader& loadClip);
    // The same from a file's JSON tree, for the files FromJson takes; false, throwing
    // nothing, for anything else, a clip that does not load included (FromJson then says
    // what is wrong).
    static bool ReadPlain(const JsonValue& json, std::string name, const ClipLoader& loadClip,
                          AnimatorController& out);
};

}  // namespace Engine
