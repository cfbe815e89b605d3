// Keyframed float curves: keys with a time, a value and in and out tangents (slopes, value
// per second), cubic Hermite between neighbouring keys, held constant before the first key
// and after the last. An infinite tangent on either side of a span holds the left key's
// value across it (a step). Plain values: a curve owns its keys, kept in time order.
//
// JSON: {"keys": [KEY, ...]} or just [KEY, ...], where
//   KEY = {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}   (tangents default to 0)
//       | [time, value] | [time, value, inTangent, outTangent]
// Tangents may be "inf" or "-inf". Keys must be in time order; equal times make a jump.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Sorts the keys by time (stable: equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // --- common shapes ----------------------------------------------------------------------
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat tangents at both ends: starts and ends at rest.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // --- reading ----------------------------------------------------------------------------
    // The value at a time; 0 for a curve without keys.
    float Evaluate(float time) const;
    // The value of the last key at or before the time (the first key's before it): for
    // curves that switch rather than move, such as active flags.
    float EvaluateHeld(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::size_t KeyCount() const { return _keys.size(); }
    bool Empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // --- editing ----------------------------------------------------------------------------
    // Inserts in time order, after keys of the same time; returns its index.
    std::size_t AddKey(const Keyframe& key);
    void SetKeys(std::vector<Keyframe> keys);  // sorted as by the constructor

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> _keys;
};

// --- JSON ---------------------------------------------------------------------------------
nlohmann::json CurveToJson(const AnimationCurve& curve);
// Throws FieldError naming the key and member at fault.
AnimationCurve CurveFromJson(const nlohmann::json& json);
// The same from a file's JSON tree; false, throwing nothing, where CurveFromJson throws.
bool ReadPlainCurve(const JsonValue& json, AnimationCurve& out);

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& out, FieldReader&) {
        out = CurveFromJson(j);
    }
    static bool ReadPlain(const JsonValue& j, AnimationCurve& out, FieldReader&) {
        return ReadPlainCurve(j, out);
    }
};

}  // namespace Engine
