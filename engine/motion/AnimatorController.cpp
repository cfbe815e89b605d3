/*
 * Builds controllers from JSON and picks the state that fits the parameter values. FromJson throws
 * a message that says what is wrong, while ReadPlain takes the same format but just answers false.
 * Both read the parameters first, then the states with their clips and conditions, then the
 * default state, because the later parts refer to the earlier ones by name. Both end in Finish,
 * which checks the whole and numbers the objects the clips animate; SelectState relies on those
 * checks.
 */
#include "engine/motion/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/motion/JsonMembers.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

// Gives the index that conditions and parameter values share, or -1 for an unknown name.
int AnimatorController::FindParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The first state in list order whose conditions all hold wins; the default is taken when none
// does. With "run" needing moving and a later "jump" needing moving and air, both true gives
// "run", so the stricter state has to be listed first. `values` needs one entry per parameter, as
// the index is not checked here.
std::size_t AnimatorController::SelectState(const std::vector<std::uint8_t>& values) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i == defaultState) continue;
        bool holds = true;
        for (const AnimatorCondition& c : states[i].conditions)
            holds = holds && (values[c.parameter] != 0) == c.value;
        if (holds) return i;
    }
    return defaultState;
}

// Can be run again on the same controller, since the paths and slots are cleared and rebuilt.
// States that animate the same path share a slot: clips with "Arm", "Leg" and "Leg", "Head" give
// the paths Arm, Leg, Head and the slots 0, 1 and 1, 2.
void AnimatorController::Finish() {
    if (states.empty()) throw std::runtime_error("a controller needs at least one state");
    if (defaultState >= states.size()) throw std::runtime_error("the default state is not a state");
    // Conditions keep the parameter's index in 16 bits.
    if (parameters.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::runtime_error("too many parameters");
    targetPaths.clear();
    // The keys view text in the clips, which the states keep alive. Views of the strings in
    // `targetPaths` could dangle when that vector grows.
    std::unordered_map<std::string_view, std::uint16_t> slots;  // views of targetPaths' clips
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        const std::string at = "state \"" + s.name + "\"";
        // FindState returns the first match, so a repeated name shows as a lower index: with "run"
        // at 1 and 3, the check at 3 gets 1.
        if (FindState(s.name) != static_cast<int>(i))
            throw std::runtime_error(at + " is listed twice");
        if (!s.clip) throw std::runtime_error(at + " has no clip");
        // Written as a negated test so that NaN is refused too.
        if (!(s.speed >= 0.0f)) throw std::runtime_error(at + ": speed must not be below 0");
        // An empty list of conditions always holds, so SelectState would stop at such a state and
        // never reach a later one or the default.
        if (i != defaultState && s.conditions.empty())
            throw std::runtime_error(at +
                                     " has no conditions (\"when\"); only the default state "
                                     "may go without");
        for (const AnimatorCondition& c : s.conditions)
            if (c.parameter >= parameters.size())
                throw std::runtime_error(at + ": a condition names no parameter");
        s.targetSlots.clear();
        for (const ClipTarget& target : s.clip->targets) {
            // The number offered is the next free one and is used if the path is new; a known path
            // keeps the slot it has.
            auto [slot, added] =
                slots.try_emplace(target.path, static_cast<std::uint16_t>(targetPaths.size()));
            if (added) {
                // Slots are 16-bit; one more would wrap onto another object.
                if (targetPaths.size() > std::numeric_limits<std::uint16_t>::max())
                    throw std::runtime_error("the clips animate more than 65536 objects");
                targetPaths.push_back(target.path);
            }
            // One slot per clip target, in the clip's order, so that the animator can go through
            // both lists with one index.
            s.targetSlots.push_back(slot->second);
        }
    }
}

AnimatorController AnimatorController::FromJson(const nlohmann::json& json, std::string name,
                                                const ClipLoader& loadClip) {
    AnimatorController c;
    c.name = std::move(name);
    RequireObject(json, "a controller");
    RequireKnownMembers(json, {"parameters", "defaultState", "states"}, "");

    if (json.contains("parameters")) {
        const nlohmann::json& params = json["parameters"];
        if (!params.is_object())
            throw std::runtime_error(
                "\"parameters\" must be an object of names and start values, not " +
                JsonKindName(params));
        // nlohmann hands out the keys sorted, so a parameter's index need not follow its place in
        // the file.
        for (const auto& [key, value] : params.items()) {
            if (!value.is_boolean())
                throw std::runtime_error("parameter \"" + key + "\" must be true or false, not " +
                                         JsonKindName(value));
            c.parameters.push_back({key, value.get<bool>()});
        }
    }

    if (!json.contains("states")) throw std::runtime_error("a controller needs \"states\": [...]");
    const nlohmann::json& states = json["states"];
    if (!states.is_array() || states.empty())
        throw std::runtime_error("\"states\" must be a list of at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json& s = states[i];
        // Outside the try so that the handler can use it. It starts as "states[2]" and becomes
        // "states[2] "run"" once the name is read, so later messages carry both.
        std::string at = "states[" + std::to_string(i) + "]";
        try {
            RequireObject(s, "a state");
            AnimatorState state;
            state.name = RequiredText(s, "name");
            at += " \"" + state.name + "\"";
            RequireKnownMembers(s, {"name", "clip", "when", "speed"}, "");
            state.speed = OptionalNumber(s, "speed", 1.0f);
            const std::string clip = RequiredText(s, "clip");
            try {
                state.clip = loadClip(clip);
            } catch (const std::exception& e) {
                throw std::runtime_error("clip \"" + clip + "\": " + e.what());
            }
            if (s.contains("when")) {
                const nlohmann::json& when = s["when"];
                if (!when.is_object())
                    throw std::runtime_error(
                        "\"when\" must be an object of parameter values, not " +
                        JsonKindName(when));
                for (const auto& [key, value] : when.items()) {
                    const int p = c.FindParameter(key);
                    if (p < 0)
                        throw std::runtime_error("\"when\" names \"" + key +
                                                 "\", which is not a parameter");
                    if (!value.is_boolean())
                        throw std::runtime_error("\"when\": \"" + key +
                                                 "\" must be true or false, not " +
                                                 JsonKindName(value));
                    // The index is narrowed before the number of parameters has been checked, but
                    // Finish refuses a controller with more than 65535, so a wrapped index does
                    // not get out.
                    state.conditions.push_back({static_cast<std::uint16_t>(p), value.get<bool>()});
                }
            }
            c.states.push_back(std::move(state));
        } catch (const std::exception& e) {
            throw std::runtime_error(at + ": " + e.what());
        }
    }

    // Looked up after the states are read, since the name has to be found among them. If it is
    // left out, the index keeps its initial value.
    if (json.contains("defaultState")) {
        const std::string def = RequiredText(json, "defaultState");
        const int index = c.FindState(def);
        if (index < 0)
            throw std::runtime_error("\"defaultState\": \"" + def + "\" is not one of the states");
        c.defaultState = static_cast<std::size_t>(index);
    }
    c.Finish();
    return c;
}

// Builds into a local controller and moves it to `out` at the very end, so a false answer leaves
// `out` as it was. Reasons are not kept; the caller gets them by running FromJson on the same
// content.
bool AnimatorController::ReadPlain(const JsonValue& json, std::string name,
                                   const ClipLoader& loadClip, AnimatorController& out) {
    if (!json.IsObject() || !HasOnlyMembers(json, {"parameters", "defaultState", "states"}))
        return false;
    AnimatorController c;
    c.name = std::move(name);
    if (const JsonValue* params = json.Find("parameters")) {
        if (!params->IsObject()) return false;
        for (const JsonValue& p : params->Items()) {
            if (!p.IsBool()) return false;
            c.parameters.push_back({std::string(p.Key()), p.Bool()});
        }
    }
    const JsonValue* states = json.Find("states");
    if (!states || !states->IsArray() || states->Size() == 0) return false;
    c.states.reserve(states->Size());
    for (const JsonValue& s : states->Items()) {
        if (!s.IsObject() || !HasOnlyMembers(s, {"name", "clip", "when", "speed"})) return false;
        const JsonValue* stateName = s.Find("name");
        const JsonValue* clip = s.Find("clip");
        const JsonValue* speed = s.Find("speed");
        if (!stateName || !stateName->IsString() || !clip || !clip->IsString()) return false;
        // Added before it is complete; any return of false below throws away the whole local
        // controller with it.
        AnimatorState& state = c.states.emplace_back();
        state.name = stateName->Text();
        // Without the member, the speed stays at the state's own initial value, which has to agree
        // with the 1.0 that FromJson uses.
        if (speed && !ReadPlainFloat(*speed, state.speed)) return false;
        try {
            state.clip = loadClip(std::string(clip->Text()));
        } catch (const std::exception&) {
            return false;
        }
        if (const JsonValue* when = s.Find("when")) {
            if (!when->IsObject()) return false;
            for (const JsonValue& w : when->Items()) {
                const int p = c.FindParameter(w.Key());
                // Covers both an unknown parameter and a value that is not true or false; FromJson
                // tells the two apart.
                if (p < 0 || !w.IsBool()) return false;
                state.conditions.push_back({static_cast<std::uint16_t>(p), w.Bool()});
            }
        }
    }
    if (const JsonValue* def = json.Find("defaultState")) {
        // A value that is not text is treated like an unknown name.
        const int index = def->IsString() ? c.FindState(def->Text()) : -1;
        if (index < 0) return false;
        c.defaultState = static_cast<std::size_t>(index);
    }
    try {
        c.Finish();
    } catch (const std::exception&) {
        return false;
    }
    out = std::move(c);
    return true;
}

}  // namespace Engine
