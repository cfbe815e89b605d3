// Animators: play the states of a controller on their object and its descendants. A
// component owned by its scene object; it shares its controller (and the controller's clips)
// with other animators. While active and enabled it advances in frame step 9 (through the
// AnimatorSystem); disabled, it stands still and the objects keep their pose.
//
// A one-shot state that has played out holds its last pose without cost: the animator sleeps,
// out of the system's list, until a parameter changes, it is reset or given a controller, or
// something else moves or (de)activates one of the objects it animates.
//
// When it first takes up its controller (at creation for a scene-set one, or when code sets
// one) it records the pose of every object the clips touch (local position, rotation, scale,
// active flag): ResetToDefault puts that pose back. Paths are looked up then; a path that
// names no object is reported once and its curves are skipped.
//
// Scene file: {"type": "Engine.Animator", "enabled": false, "controller": "board_open"}
// (content/anim/board_open.controller.json; a broken file fails the scene's load).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/TransformWatch.h"
#include "engine/motion/AnimatorController.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string_view name;        // the state's name (the controller's text; transient),
                                  // empty without a controller
    float normalizedTime = 0.0f;  // time in the state over the clip's length: its integer part
                                  // counts completed plays (non-looping clips keep counting)
    float length = 0.0f;          // of the clip, seconds
    bool loop = false;
};

class Animator : public Component {
public:
    // --- fields (scene-set) -----------------------------------------------------------------
    // The controller, as read from a file name; SetController is the way to change it in code.
    std::shared_ptr<const AnimatorController> controller;

    Animator();
    ~Animator() override;

    // --- controller -------------------------------------------------------------------------
    // Replaces the controller (on an animator already added to its object): the default
    // state, parameters at their start values, and the current pose of any newly touched
    // object recorded as its loaded pose.
    void SetController(std::shared_ptr<const AnimatorController> newController);

    // --- parameters -------------------------------------------------------------------------
    // Takes effect at the next advance. A name the controller lacks is reported once per name
    // and otherwise ignored (false when read).
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;

    // --- state ------------------------------------------------------------------------------
    // The current state of a layer; only layer 0 exists (others throw std::out_of_range).
    AnimatorStateInfo CurrentStateInfo(int layer = 0) const;
    // Back to the default state at its start, the parameters to their start values, and the
    // objects to the pose recorded at creation, at once (also while disabled).
    void ResetToDefault();

    // Moves time on by `seconds` (scaled by the state's speed) and applies the pose: first a
    // change of state if the parameters call for one (the new state starts at 0), then the
    // advance. The AnimatorSystem calls it for enabled animators.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct LoadedPose {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        glm::vec3 scale{1.0f};
        bool active = true;
    };

    void Bind();  // looks up the controller's paths and records their poses
    // Applies the pose; true when it stood already (nothing written).
    bool Apply();
    // The pose last applied still stands: same state and clip time, and nothing else has
    // moved, re-parented or (de)activated a target since.
    bool PoseStands(const AnimatorState& state, float clipTime) const;
    void EnterDefault();
    void ReportUnknown(std::string_view parameter) const;

    std::shared_ptr<const AnimatorController> _bound;  // the controller Bind ran for
    static constexpr std::size_t InitialTargets = 4;
    std::vector<Link<SceneObject>> _targets;  // one per controller target path
    struct Recorded {
        std::string path;
        Link<SceneObject> object;
        LoadedPose pose;
    };
    std::vector<Recorded> _recorded;    // every object whose pose was recorded
    std::vector<std::uint8_t> _values;  // one per parameter
    std::size_t _state = 0;
    double _time = 0.0;                          // seconds in the state, speed applied
    bool _dirty = true;                          // parameters changed since the state was chosen
    mutable std::vector<std::string> _reported;  // unknown parameter names already reported
    std::size_t _listSlot = static_cast<std::size_t>(-1);
    // What the last Apply left, so that a held pose costs no curve evaluation.
    struct Applied {
        std::uint32_t version = 0;
        bool active = false;
    };
    const AnimatorController* _appliedController = nullptr;  // none: nothing applied yet
    std::size_t _appliedState = 0;
    float _appliedTime = 0.0f;
    std::vector<Applied> _applied;  // per target of the state's clip

    // Sleeping: the pose of a played-out one-shot stands until a target is touched.
    struct TargetWatch : TransformWatch {
        Animator* owner = nullptr;
    };
    bool CanSleep() const;
    void Sleep();
    void Wake();  // folds the time slept into the state's time; back in the list if enabled
    double StateTime() const;  // seconds in the state, counting time slept
    // One per target (at least InitialTargets, made with the animator), started asleep.
    std::vector<TargetWatch> _watches;
    bool _asleep = false;
    double _asleepSince = 0.0;  // game time
};

// A controller field holds the controller file's name.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const AnimatorController>& out,
                     FieldReader&);
    // False for a file that does not load, which Read then names.
    static bool ReadPlain(const JsonValue& j, std::shared_ptr<const AnimatorController>& out,
                          FieldReader&);
};

}  // namespace Engine
