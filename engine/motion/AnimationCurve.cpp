/*
 * Evaluates keyframed float curves and converts them to and from JSON. Lookups need the keys
 * sorted by time: SetKeys sorts them, AddKey inserts where UpperKey points, and Evaluate and
 * EvaluateHeld use that same search to find the keys around a time. CurveFromJson and
 * ReadPlainCurve read the same shapes from two kinds of JSON tree, one throwing FieldError, the
 * other returning false, so their helpers must change together. Both refuse keys out of order
 * before handing them to SetKeys.
 */
#include "engine/motion/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Engine {
namespace {

bool TimeBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Index of the first key after `time` (keys sorted by time).
std::size_t UpperKey(const std::vector<Keyframe>& keys, float time) {
    // Animation curves mostly hold a handful of keys, where a scan beats a binary search's
    // unpredictable branches.
    constexpr std::size_t ScanLimit = 8;
    // Both branches count the keys at or before `time`, so keys sharing a time are all passed:
    // times 0, 1, 1, 2 at time 1 give 3. Negating `<` keeps the scan in step with upper_bound for
    // NaN too, which passes every key.
    if (keys.size() <= ScanLimit) {
        std::size_t next = 0;
        while (next < keys.size() && !(time < keys[next].time)) ++next;
        return next;
    }
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const Keyframe& k) { return t < k.time; }) -
        keys.begin());
}

nlohmann::json TangentToJson(float tangent) {
    if (std::isinf(tangent)) return tangent > 0 ? "inf" : "-inf";
    return tangent;
}

// `what` names the key and member and leads each message, including one passed on from ReadFloat.
// Only tangents may be given as text, so "inf" as a time or value falls through to the final
// throw.
float ReadNumber(const nlohmann::json& j, const std::string& what, bool tangent) {
    if (j.is_number()) {
        try {
            return ReadFloat(j);
        } catch (const FieldError& e) {
            throw FieldError(what + ": " + e.what());
        }
    }
    if (tangent && j.is_string()) {
        const auto text = j.get<std::string>();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
    }
    throw FieldError(what + " must be a number" + (tangent ? " (or \"inf\", \"-inf\")" : "") +
                     ", not " + JsonKindName(j));
}

Keyframe ReadKey(const nlohmann::json& j, std::size_t index) {
    const std::string at = "key " + std::to_string(index);
    Keyframe k;
    if (j.is_array()) {
        // List tangents come as a pair; three items are refused, whereas the object form takes
        // either one alone.
        if (j.size() != 2 && j.size() != 4)
            throw FieldError(at +
                             ": a key list holds [time, value] or [time, value, inTangent, "
                             "outTangent], not " +
                             std::to_string(j.size()) + " items");
        k.time = ReadNumber(j[0], at + ": time", false);
        k.value = ReadNumber(j[1], at + ": value", false);
        if (j.size() == 4) {
            k.inTangent = ReadNumber(j[2], at + ": inTangent", true);
            k.outTangent = ReadNumber(j[3], at + ": outTangent", true);
        }
        return k;
    }
    if (!j.is_object())
        throw FieldError(at + " must be an object or a list, not " + JsonKindName(j));
    // Checked before the reads below, since operator[] on a const json needs the member to exist.
    for (const char* required : {"time", "value"})
        if (!j.contains(required)) throw FieldError(at + " has no \"" + required + "\"");
    k.time = ReadNumber(j["time"], at + ": \"time\"", false);
    k.value = ReadNumber(j["value"], at + ": \"value\"", false);
    if (j.contains("inTangent"))
        k.inTangent = ReadNumber(j["inTangent"], at + ": \"inTangent\"", true);
    if (j.contains("outTangent"))
        k.outTangent = ReadNumber(j["outTangent"], at + ": \"outTangent\"", true);
    return k;
}

// ReadNumber and ReadKey on a file's tree: false where they throw.
bool ReadPlainNumber(const JsonValue& j, bool tangent, float& out) {
    if (j.IsNumber()) return ReadPlainFloat(j, out);
    if (!tangent || !j.IsString()) return false;
    if (j.Text() == "inf")
        out = std::numeric_limits<float>::infinity();
    else if (j.Text() == "-inf")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// A false return can leave `k` half filled. Absent tangents are not written, so `k` must come in
// with its defaults.
bool ReadPlainKey(const JsonValue& j, Keyframe& k) {
    if (j.IsArray()) {
        const auto items = j.Items();
        if (items.size() != 2 && items.size() != 4) return false;
        return ReadPlainNumber(items[0], false, k.time) &&
               ReadPlainNumber(items[1], false, k.value) &&
               (items.size() == 2 || (ReadPlainNumber(items[2], true, k.inTangent) &&
                                      ReadPlainNumber(items[3], true, k.outTangent)));
    }
    if (!j.IsObject()) return false;
    const JsonValue* time = j.Find("time");
    const JsonValue* value = j.Find("value");
    const JsonValue* in = j.Find("inTangent");
    const JsonValue* out = j.Find("outTangent");
    return time && value && ReadPlainNumber(*time, false, k.time) &&
           ReadPlainNumber(*value, false, k.value) &&
           (!in || ReadPlainNumber(*in, true, k.inTangent)) &&
           (!out || ReadPlainNumber(*out, true, k.outTangent));
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// The same slope at both ends turns the cubic into a straight line: (0, 0) to (2, 10) has slope 5
// and gives 5 at time 1. Equal times would divide by 0, so they get slope 0 and form a jump.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

// With zero tangents only the two values are blended: from 0 to 1 the curve reads about 0.156 at a
// quarter of the span and 0.5 halfway.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    const std::size_t next = UpperKey(_keys, time);
    if (next == 0) return _keys.front().value;
    if (next == _keys.size()) return _keys.back().value;
    const Keyframe& k0 = _keys[next - 1];
    const Keyframe& k1 = _keys[next];
    const float span = k1.time - k0.time;  // > 0: time lies in [k0.time, k1.time)
    // Must precede the blend: h10 and h11 are 0 at s = 0, and 0 times infinity is NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second while s runs over the whole span, hence the factor `span`: slope 5
    // over 2 seconds counts as 10.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

float AnimationCurve::EvaluateHeld(float time) const {
    if (_keys.empty()) return 0.0f;
    const std::size_t next = UpperKey(_keys, time);
    return next == 0 ? _keys.front().value : _keys[next - 1].value;
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    // Inserting after equal times keeps the order without sorting: a key at 1 added to times 0, 1,
    // 2 goes to index 2.
    const std::size_t at = UpperKey(_keys, key.time);
    _keys.insert(_keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    return at;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stability matters for jumps: of two keys at one time, the first ends the span before and the
    // second starts the next.
    std::stable_sort(keys.begin(), keys.end(), TimeBefore);
    _keys = std::move(keys);
}

nlohmann::json CurveToJson(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : curve.Keys())
        keys.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", TangentToJson(k.inTangent)},
                        {"outTangent", TangentToJson(k.outTangent)}});
    return {{"keys", std::move(keys)}};
}

AnimationCurve CurveFromJson(const nlohmann::json& json) {
    const nlohmann::json* keys = &json;
    if (json.is_object()) {
        if (!json.contains("keys")) throw FieldError("a curve needs \"keys\": [...]");
        keys = &json["keys"];
    }
    if (!keys->is_array())
        throw FieldError("a curve's keys must be a list, not " + JsonKindName(*keys));
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        read.push_back(ReadKey((*keys)[i], i));
        // SetKeys would sort silently, so disorder is caught here. Comparing neighbours is enough:
        // times 0, 1, 0.5 fail at key 2, while equal times pass.
        if (i > 0 && read[i].time < read[i - 1].time)
            throw FieldError("key " + std::to_string(i) + " (time " + std::to_string(read[i].time) +
                             ") comes before key " + std::to_string(i - 1) + " (time " +
                             std::to_string(read[i - 1].time) + "): keys must be in time order");
    }
    AnimationCurve curve;
    curve.SetKeys(std::move(read));
    return curve;
}

bool ReadPlainCurve(const JsonValue& json, AnimationCurve& out) {
    const JsonValue* keys = &json;
    if (json.IsObject() && !(keys = json.Find("keys"))) return false;
    if (!keys->IsArray()) return false;
    std::vector<Keyframe> read(keys->Size());
    for (std::size_t i = 0; i < read.size(); ++i)
        if (!ReadPlainKey(keys->Items()[i], read[i]) || (i > 0 && read[i].time < read[i - 1].time))
            return false;
    // Reached only when every key has passed, so `out` is untouched on failure.
    out.SetKeys(std::move(read));
    return true;
}

}  // namespace Engine
