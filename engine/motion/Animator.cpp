/*
 * Plays one state of a controller at a time by writing its clip's values to scene objects. Bind
 * looks up the objects and records their poses, and Advance then picks a state if parameters
 * changed, moves the time and has Apply write the pose. Once a non-looping clip is over and its
 * pose stands, Sleep takes the animator off the system's list and Wake later adds the time slept.
 * The public `controller` can be changed without a Bind, so methods compare it with `_bound`, to
 * which the targets, values and state index belong.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/AnimatorSystem.h"

namespace Engine {
namespace {

// An empty path means the animator's own object; null means that nothing was found.
SceneObject* FindBelow(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

}  // namespace

// Animators are made with the scene and often first switched on mid-race: room for a
// controller of a few targets is made now (their watches too, and room in the list of watches
// that may wake a sleeper), so that binding it then allocates nothing.
Animator::Animator() : _watches(InitialTargets) {
    _targets.reserve(InitialTargets);
    _recorded.reserve(InitialTargets);
    _applied.reserve(InitialTargets);
    for (TargetWatch& w : _watches) w.owner = this;
    AnimatorSystem::MakeRoomForWatches(InitialTargets);
}

// Takes back the +1 that Sleep counted. Wake would not do here, since it can put the animator back
// in the list that Delist must clear it from.
Animator::~Animator() {
    if (_asleep) AnimatorSystem::NoteSleeping(-1);
    AnimatorSystem::Delist(*this);
}

// --- lifecycle ------------------------------------------------------------------------------

void Animator::Awake() {
    if (controller != _bound) Bind();
}

void Animator::OnEnable() {
    AnimatorSystem::Enlist(*this);
}

void Animator::OnDisable() {
    // Must come before Delist, because Wake may enlist the animator again.
    Wake();  // the time stands still from here while disabled
    AnimatorSystem::Delist(*this);
}

// --- controller -----------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    controller = std::move(newController);
    // Runs also when the same controller is given again, which restarts it from its default state.
    Bind();
}

// Wake has to come first: it works out the time slept with the speed of the old controller's
// state, which is out of reach once `_bound` is replaced.
void Animator::Bind() {
    Wake();
    _bound = controller;
    _appliedController = nullptr;
    _targets.clear();
    _values.clear();
    if (!_bound) return;
    for (const std::string& path : _bound->targetPaths) {
        SceneObject* object = FindBelow(Owner(), path);
        // Added even when null, so that the index of a target stays equal to the index of its path
        // and the slots in the states fit.
        _targets.emplace_back(object);
        if (!object) {
            Log::ErrorAt(&Owner(),
                         "animator: controller \"{}\" animates \"{}\", which '{}' does not have; "
                         "its curves are skipped",
                         _bound->name, path, Owner().Path());
            continue;
        }
        // The first pose recorded for a path is kept. If an earlier controller has already moved
        // "Arm", recording it again would make the moved pose the one ResetToDefault returns to.
        const bool known = std::any_of(_recorded.begin(), _recorded.end(),
                                       [&](const Recorded& r) { return r.path == path; });
        if (known) continue;
        const Transform& t = object->GetTransform();
        _recorded.push_back(
            {path,
             object,
             {t.LocalPosition(), t.LocalEulerAngles(), t.LocalScale(), object->ActiveSelf()}});
    }
    // The watches grow but do not shrink. With 6 targets and 4 watches, room is asked for 2 more
    // and all 6 are made anew; the Wake above has stopped the old ones.
    if (_targets.size() > _watches.size()) {  // asleep no more: none is started
        AnimatorSystem::MakeRoomForWatches(_targets.size() - _watches.size());
        _watches = std::vector<TargetWatch>(_targets.size());
        for (TargetWatch& w : _watches) w.owner = this;
    }
    std::size_t targets = 0;
    for (const AnimatorState& s : _bound->states)
        targets = std::max(targets, s.clip->targets.size());
    _applied.reserve(targets);  // the first play of each state allocates nothing
    EnterDefault();
}

void Animator::EnterDefault() {
    Wake();
    // Makes PoseStands answer false, so the next Apply writes the pose even if state and clip time
    // are the same as before.
    _appliedController = nullptr;
    _values.clear();
    if (_bound)
        for (const AnimatorParameter& p : _bound->parameters) _values.push_back(p.defaultValue);
    _state = _bound ? _bound->defaultState : 0;
    _time = 0.0;
    // The next Advance runs SelectState even if no parameter is set, so start values that already
    // meet a state's conditions lead straight into that state.
    _dirty = true;
}

// --- parameters -----------------------------------------------------------------------------

void Animator::ReportUnknown(std::string_view parameter) const {
    // The list is not emptied by Bind, so a name reported under one controller stays quiet under
    // the next.
    if (std::find(_reported.begin(), _reported.end(), parameter) != _reported.end()) return;
    _reported.emplace_back(parameter);
    if (!controller)
        Log::WarningAt(&Owner(), "animator has no controller; parameter \"{}\" is ignored",
                       parameter);
    else
        Log::WarningAt(&Owner(), "animator: controller \"{}\" has no parameter \"{}\"",
                       controller->name, parameter);
}

void Animator::SetBool(std::string_view parameter, bool value) {
    // Binds a controller that was put straight into the field, so that the index found below fits
    // `_values`.
    if (controller != _bound) Bind();
    const int index = _bound ? _bound->FindParameter(parameter) : -1;
    if (index < 0) return ReportUnknown(parameter);
    auto& slot = _values[static_cast<std::size_t>(index)];
    // Setting the value a parameter already has does not wake a sleeper, so callers may repeat it
    // each frame at little cost.
    if ((slot != 0) == value) return;
    slot = value;
    _dirty = true;
    Wake();
}

bool Animator::GetBool(std::string_view parameter) const {
    const int index = controller ? controller->FindParameter(parameter) : -1;
    if (index < 0) {
        ReportUnknown(parameter);
        return false;
    }
    const auto i = static_cast<std::size_t>(index);
    // A const read cannot bind. Until Bind has run, `_values` belongs to the earlier controller,
    // so the start value is the answer.
    return controller == _bound ? _values[i] != 0 : controller->parameters[i].defaultValue;
}

// --- state ----------------------------------------------------------------------------------

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
    if (layer != 0)
        throw std::out_of_range("animator layer " + std::to_string(layer) +
                                " does not exist; there is only layer 0");
    AnimatorStateInfo info;
    if (!controller) return info;
    // A controller set but not yet bound is at the start of its default state.
    const bool bound = controller == _bound;
    const AnimatorState& s = controller->states[bound ? _state : controller->defaultState];
    info.name = s.name;
    info.length = s.clip->length;
    info.loop = s.clip->loop;
    info.normalizedTime = bound ? static_cast<float>(StateTime() / s.clip->length) : 0.0f;
    return info;
}

// Goes by the recorded poses, not the current targets, so objects that only an earlier controller
// animated are put back too. Objects that are gone are skipped.
void Animator::ResetToDefault() {
    for (const Recorded& r : _recorded) {
        SceneObject* object = r.object.TryGet();
        if (!object) continue;
        Transform& t = object->GetTransform();
        t.SetLocalPosition(r.pose.position);
        t.SetLocalEulerAngles(r.pose.euler);
        t.SetLocalScale(r.pose.scale);
    }
    // Activity last: hooks that run on it see the whole pose in place.
    for (const Recorded& r : _recorded)
        if (SceneObject* object = r.object.TryGet()) object->SetActive(r.pose.active);
    if (controller != _bound)
        Bind();
    else
        EnterDefault();
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    if (controller != _bound) Bind();
    // A direct call can reach a sleeper; the time it slept must be added before the step is.
    Wake();
    if (_dirty) {
        const std::size_t next = _bound->SelectState(_values);
        // If the choice falls on the state already playing, it runs on without a restart.
        if (next != _state) {
            _state = next;
            _time = 0.0;
        }
        _dirty = false;
    }
    // A state entered just now gets the whole step too: 0.02 s at speed 1.5 shows it at 0.03, not
    // at 0.
    _time += static_cast<double>(seconds) * _bound->states[_state].speed;
    // Apply is true only when it wrote nothing, so sleep comes at the earliest one advance after
    // the last pose was written.
    if (Apply() && CanSleep()) Sleep();
}

// --- sleeping -------------------------------------------------------------------------------

bool Animator::CanSleep() const {
    if (!_bound || _dirty || _appliedController != _bound.get()) return false;
    const AnimationClip& clip = *_bound->states[_state].clip;
    // The time must have reached the end: a state held still by speed 0 halfway through stays
    // awake, although its pose stands.
    return !clip.loop && _time >= static_cast<double>(clip.length) && IsActiveAndEnabled();
}

void Animator::Sleep() {
    const World* world = World::TryCurrent();
    // Without a world there is no clock to measure the sleep by, so the animator stays in the
    // list.
    if (!world) return;
    AnimatorSystem::Delist(*this);
    _asleep = true;
    _asleepSince = world->Clock().gameTime;
    AnimatorSystem::NoteSleeping(+1);
    // Watches and targets pair by index, and Bind has made at least as many watches as targets.
    // Targets that the current state's clip leaves alone are watched as well.
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (SceneObject* object = _targets[i].TryGet())
            _watches[i].Start(object->GetTransform(), AnimatorSystem::SleepersMoved(), false);
}

void Animator::Wake() {
    if (!_asleep) return;
    // Read while `_asleep` is still set; afterwards StateTime would leave out the time slept.
    _time = StateTime();
    _asleep = false;
    AnimatorSystem::NoteSleeping(-1);
    for (TargetWatch& w : _watches) w.Stop();
    if (IsActiveAndEnabled()) AnimatorSystem::Enlist(*this);
}

// While asleep `_time` stands still and the rest comes from the game clock: asleep at 2.0 since
// game time 10, at game time 14 and speed 0.5, gives 2.0 + 4 * 0.5 = 4.0.
double Animator::StateTime() const {
    if (!_asleep || !_bound) return _time;
    const World* world = World::TryCurrent();
    const double slept = world ? world->Clock().gameTime - _asleepSince : 0.0;
    return _time + slept * _bound->states[_state].speed;
}

// The tests of controller and state come first and also guard the loop: `_applied` has one entry
// per target of the state it was filled for. The exact comparison of times suits a held clip,
// whose time comes out the same at each advance.
bool Animator::PoseStands(const AnimatorState& s, float clipTime) const {
    if (_appliedController != _bound.get() || _appliedState != _state || _appliedTime != clipTime)
        return false;
    for (std::size_t i = 0; i < s.clip->targets.size(); ++i) {
        const SceneObject* object = _targets[s.targetSlots[i]].TryGet();
        if (!object) continue;
        if (object->GetTransform().Version() != _applied[i].version ||
            object->ActiveSelf() != _applied[i].active)
            return false;
    }
    return true;
}

bool Animator::Apply() {
    // Held here: an active-flag change runs hooks, which could replace the controller.
    const std::shared_ptr<const AnimatorController> bound = _bound;
    const AnimatorState& s = bound->states[_state];
    const float clipTime = s.clip->ClipTime(_time);
    if (PoseStands(s, clipTime)) return true;  // a finished clip holding its last pose
    // `_bound` is tested again for each target, because after a change by a hook `_targets`
    // belongs to another controller and these slots no longer fit.
    for (std::size_t i = 0; i < s.clip->targets.size() && _bound == bound; ++i)
        if (SceneObject* object = _targets[s.targetSlots[i]].TryGet())
            s.clip->targets[i].Apply(*object, clipTime);
    if (_bound != bound) return false;
    _applied.resize(s.clip->targets.size());
    // A pass of its own, so that the versions noted are those left once all targets are written
    // and their hooks have run. Noted during the writing, they could already be out of date.
    for (std::size_t i = 0; i < s.clip->targets.size(); ++i)
        if (const SceneObject* object = _targets[s.targetSlots[i]].TryGet())
            _applied[i] = {object->GetTransform().Version(), object->ActiveSelf()};
    _appliedController = bound.get();
    _appliedState = _state;
    _appliedTime = clipTime;
    return false;
}

// --- scene files ----------------------------------------------------------------------------

void FieldCodec<std::shared_ptr<const AnimatorController>>::Read(
    const nlohmann::json& j, std::shared_ptr<const AnimatorController>& out, FieldReader&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ThrowExpected("a controller file name under content/anim", j);
    try {
        out = AnimationLibrary::LoadController(j.get<std::string>());
    } catch (const AnimationFileError& e) {
        throw FieldError(e.what());
    }
}

bool FieldCodec<std::shared_ptr<const AnimatorController>>::ReadPlain(
    const JsonValue& j, std::shared_ptr<const AnimatorController>& out, FieldReader&) {
    if (j.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!j.IsString()) return false;
    try {
        out = AnimationLibrary::LoadController(j.Text());
        return true;
    } catch (const AnimationFileError&) {
        // The reason is dropped here. The library does not keep failed loads, so Read tries the
        // file again and gets the message.
        return false;
    }
}

}  // namespace Engine
