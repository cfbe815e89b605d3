/*
 * Reads keyframe clips from JSON and writes their values at a given time onto scene objects.
 * FromJson and ReadPlain build the same clip from two kinds of JSON tree: the first throws with
 * the track at fault, the second gives up with false, so a rule changed in one must change in the
 * other. Both keep one target per path and set a channel's bit once its curve is stored. Apply
 * evaluates only curves whose bit is set, at a clip time such as ClipTime yields.
 */
#include "engine/motion/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/motion/JsonMembers.h"

namespace Engine {
namespace {

// Indexed by ClipChannel's value in both directions, so the order must follow the enumerators:
// index 3 is "rotation.x" and RotationX.
constexpr const char* ChannelNames[ClipChannelCount] = {
    "position.x", "position.y", "position.z", "rotation.x", "rotation.y",
    "rotation.z", "scale.x",    "scale.y",    "scale.z",    "active"};

// Covers three neighbouring channels: GroupMask(3) is 7 << 3, bits 3 to 5, the rotation axes.
constexpr std::uint16_t GroupMask(int first) {
    return static_cast<std::uint16_t>(7u << first);
}

bool ChannelOf(std::string_view text, ClipChannel& out) {
    for (int i = 0; i < ClipChannelCount; ++i)
        if (text == ChannelNames[i]) {
            out = static_cast<ClipChannel>(i);
            return true;
        }
    return false;
}

ClipChannel ParseChannel(const std::string& text) {
    if (ClipChannel channel; ChannelOf(text, channel)) return channel;
    std::string known;
    for (const char* name : ChannelNames) known += known.empty() ? name : std::string(", ") + name;
    throw std::runtime_error("unknown property \"" + text + "\" (known: " + known + ")");
}

}  // namespace

const char* ChannelName(ClipChannel channel) {
    return ChannelNames[static_cast<int>(channel)];
}

// --- sampling -------------------------------------------------------------------------------

void ClipTarget::Apply(SceneObject& object, float time) const {
    Transform& t = object.GetTransform();
    // Starts from the object's current vector and replaces only the animated axes. With position.y
    // alone, bit 1 is set, so v[1] comes from curves[1] while x and z stay as they are.
    auto channel = [&](int group, glm::vec3 v) {
        for (int i = 0; i < 3; ++i)
            if ((channels >> (group + i)) & 1u) v[i] = curves[group + i].Evaluate(time);
        return v;
    };
    // Unchanged values are not written: a held pose then leaves the transform's version
    // alone, and colliders and renderers below it need not recompute anything.
    if (channels & GroupMask(0)) {
        const glm::vec3 now = t.LocalPosition(), next = channel(0, now);
        if (next != now) t.SetLocalPosition(next);
    }
    if (channels & GroupMask(3)) {
        const glm::vec3 now = t.LocalEulerAngles(), next = channel(3, now);
        if (next != now) t.SetLocalEulerAngles(next);
    }
    if (channels & GroupMask(6)) {
        const glm::vec3 now = t.LocalScale(), next = channel(6, now);
        if (next != now) t.SetLocalScale(next);
    }
    // Held rather than interpolated, so the flag flips at its key: with keys [0, 1] and [0.5, 0]
    // it is on at 0.4 and off from 0.5. A blended curve would cross the threshold before that key.
    if (Has(ClipChannel::Active))
        object.SetActive(curves[static_cast<int>(ClipChannel::Active)].EvaluateHeld(time) >= 0.5f);
}

// Needs a length above 0, as fmod by 0 gives NaN; both readers refuse anything else. With length 1
// and 2.5 elapsed, a loop gives 0.5 and a single run holds 1; at exactly 1 a loop is back at 0.
// The remainder is taken in double, so a large elapsed time is not rounded to float first.
float AnimationClip::ClipTime(double elapsed) const {
    if (elapsed <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::min<double>(elapsed, length));
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

// --- reading --------------------------------------------------------------------------------

AnimationClip AnimationClip::FromJson(const nlohmann::json& json, std::string name) {
    AnimationClip clip;
    clip.name = std::move(name);
    RequireObject(json, "a clip");
    RequireKnownMembers(json, {"length", "loop", "tracks"}, "");
    if (!json.contains("tracks")) throw std::runtime_error("a clip needs \"tracks\": [...]");
    const nlohmann::json& tracks = json["tracks"];
    if (!tracks.is_array())
        throw std::runtime_error("\"tracks\" must be a list, not " + JsonKindName(tracks));

    float lastKey = 0.0f;
    // Holds indexes, not pointers, because growing `targets` can move its elements.
    std::unordered_map<std::string, std::size_t> targetOf;  // path to index in targets
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const nlohmann::json& track = tracks[i];
        // Gains the path and property once they are read, so the catch below prefixes as much as
        // is known, as in: tracks[0] ("Lid" position.y): has no keys.
        std::string at = "tracks[" + std::to_string(i) + "]";
        try {
            RequireObject(track, "a track");
            RequireKnownMembers(track, {"path", "property", "keys"}, "");
            const std::string path = OptionalText(track, "path", "");
            if (!track.contains("property")) throw std::runtime_error("no \"property\"");
            at += " (\"" + path + "\" " + RequiredText(track, "property") + ")";
            const ClipChannel channel = ParseChannel(RequiredText(track, "property"));

            // The size before insertion is the index a new target will get; a known path keeps its
            // earlier one. Paths "", "Lid", "" give 0, 1, 0.
            const auto [slot, added] = targetOf.try_emplace(path, clip.targets.size());
            if (added) clip.targets.emplace_back().path = path;
            ClipTarget* target = &clip.targets[slot->second];
            if (target->Has(channel))
                throw std::runtime_error("animates the same property as an earlier track");
            AnimationCurve curve = CurveFromJson(track);
            // An empty curve evaluates to 0 and would force the property to 0.
            if (curve.Empty()) throw std::runtime_error("has no keys");
            lastKey = std::max(lastKey, curve.EndTime());
            target->curves[static_cast<int>(channel)] = std::move(curve);
            target->channels |= static_cast<std::uint16_t>(1u << static_cast<int>(channel));
        } catch (const std::exception& e) {
            throw std::runtime_error(at + ": " + e.what());
        }
    }

    clip.loop = OptionalBool(json, "loop", false);
    // A given length wins over the last key: a shorter one cuts off later keys, a longer one holds
    // the final values.
    if (json.contains("length")) {
        clip.length = OptionalNumber(json, "length", 0.0f);
        if (!(clip.length > 0.0f))
            throw std::runtime_error("\"length\" must be a number above 0, not " +
                                     json["length"].dump());
    } else {
        // Keys at time 0 or below leave lastKey at 0, which ClipTime could not wrap by.
        if (!(lastKey > 0.0f))
            throw std::runtime_error(
                "the clip has no length: give \"length\" or keys after time 0");
        clip.length = lastKey;
    }
    return clip;
}

bool AnimationClip::ReadPlain(const JsonValue& json, std::string name, AnimationClip& out) {
    // Past this many targets a scan for a track's target costs more than FromJson's map.
    constexpr std::size_t ScannedTargets = 64;
    if (!json.IsObject() || !HasOnlyMembers(json, {"length", "loop", "tracks"})) return false;
    const JsonValue* tracks = json.Find("tracks");
    if (!tracks || !tracks->IsArray()) return false;
    AnimationClip clip;
    clip.name = std::move(name);
    float lastKey = 0.0f;
    for (const JsonValue& track : tracks->Items()) {
        if (!track.IsObject() || !HasOnlyMembers(track, {"path", "property", "keys"})) return false;
        const JsonValue* path = track.Find("path");
        const JsonValue* property = track.Find("property");
        ClipChannel channel;
        if ((path && !path->IsString()) || !property || !property->IsString() ||
            !ChannelOf(property->Text(), channel))
            return false;
        const std::string_view pathText = path ? path->Text() : std::string_view();
        ClipTarget* target = nullptr;
        for (ClipTarget& t : clip.targets)
            if (t.path == pathText) target = &t;
        if (!target) {
            // A 65th path is given up even though it may be valid, which leaves the clip to
            // FromJson.
            if (clip.targets.size() == ScannedTargets) return false;
            target = &clip.targets.emplace_back();
            target->path = pathText;
        }
        AnimationCurve& curve = target->curves[static_cast<int>(channel)];
        if (target->Has(channel) || !ReadPlainCurve(track, curve) || curve.Empty()) return false;
        lastKey = std::max(lastKey, curve.EndTime());
        target->channels |= static_cast<std::uint16_t>(1u << static_cast<int>(channel));
    }
    const JsonValue* loop = json.Find("loop");
    if (loop && !loop->IsBool()) return false;
    clip.loop = loop && loop->Bool();
    if (const JsonValue* length = json.Find("length")) {
        if (!ReadPlainFloat(*length, clip.length) || !(clip.length > 0.0f)) return false;
    } else {
        if (!(lastKey > 0.0f)) return false;
        clip.length = lastKey;
    }
    // `out` is written only here, so every false return leaves the caller's clip as it was.
    out = std::move(clip);
    return true;
}

}  // namespace Engine
