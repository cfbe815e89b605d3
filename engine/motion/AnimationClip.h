// Animation clips: keyframed curves on the local position, rotation (Euler degrees) and scale
// of an object and of descendants named by path, and on their active flags, over a length,
// looping or not. A clip is immutable once read and shared (through shared_ptr) by the
// controllers that use it; it knows no scene objects.
//
// File (content/anim/NAME.clip.json):
//   {"length": 1.0, "loop": false,
//    "tracks": [{"path": "", "property": "position.y", "keys": [[0, 0], [1, 10]]},
//               {"path": "Lid/Handle", "property": "rotation.x", "keys": [...]},
//               {"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0]]}]}
// "path" is relative to the animator's object ("" or absent: the object itself). Properties:
// position.x/y/z, rotation.x/y/z, scale.x/y/z (all local) and active, whose keys hold 1 or 0
// and switch at their times. Keys follow AnimationCurve's JSON. "length" defaults to the
// last key's time; "loop" to false. Channels a clip does not animate keep their values.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/motion/AnimationCurve.h"

namespace Engine {

class SceneObject;

enum class ClipChannel : std::uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
};
inline constexpr int ClipChannelCount = 10;
// "position.x" ... "active".
const char* ChannelName(ClipChannel channel);

// The curves of one object of a clip.
struct ClipTarget {
    std::string path;
    AnimationCurve curves[ClipChannelCount];
    std::uint16_t channels = 0;  // bit per ClipChannel that has a curve

    bool Has(ClipChannel c) const { return (channels >> static_cast<int>(c)) & 1u; }
    // Writes the channels this target animates at a clip time (seconds) onto the object.
    void Apply(SceneObject& object, float time) const;
};

class AnimationClip {
public:
    std::string name;     // the file it came from, for messages
    float length = 0.0f;  // seconds, above 0
    bool loop = false;
    std::vector<ClipTarget> targets;  // one per path, in order of first appearance

    // Reads a clip; throws std::runtime_error naming the member at fault (the caller adds
    // the file).
    static AnimationClip FromJson(const nlohmann::json& json, std::string name);
    // The same from a file's JSON tree, for the files FromJson takes; false, throwing
    // nothing, for anything else (FromJson then says what is wrong).
    static bool ReadPlain(const JsonValue& json, std::string name, AnimationClip& out);

    // The time within the clip for a time since the clip started: wrapped for loops, held
    // at the end otherwise.
    float ClipTime(double elapsed) const;
};

}  // namespace Engine
