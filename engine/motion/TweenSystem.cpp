/*
 * Moves scene objects along eased paths, one record per tween in a slot table, with a list of slot
 * indexes that keeps the start order. The facade and the handles reach the one registered system
 * through a global pointer that the constructor sets and the destructor clears. A handle is a slot
 * index plus a generation, and Find turns it into a record only while both still match a live
 * tween. Ending a tween only marks its record; the frame pass removes it from the order
 * afterwards.
 */
#include "engine/motion/TweenSystem.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

TweenSystem* g_current = nullptr;
// As for frame task waits: float frame times summed in double land a hair short.
constexpr double TimeEpsilon = 1e-6;

}  // namespace

// --- easing ---------------------------------------------------------------------------------

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

// --- facade ---------------------------------------------------------------------------------

namespace {
TweenSystem& CurrentOrThrow() {
    TweenSystem* s = TweenSystem::Current();
    if (!s) throw std::logic_error("no tween system: construct an Engine::TweenSystem first");
    return *s;
}
}  // namespace

TweenHandle Tween::MoveTo(SceneObject& object, glm::vec3 target, float seconds,
                          std::function<void()> onComplete) {
    return CurrentOrThrow().Start(object, target, seconds, false, std::move(onComplete));
}

TweenHandle Tween::MoveLocalTo(SceneObject& object, glm::vec3 target, float seconds,
                               std::function<void()> onComplete) {
    return CurrentOrThrow().Start(object, target, seconds, true, std::move(onComplete));
}

bool TweenHandle::IsRunning() const {
    const TweenSystem* s = TweenSystem::Current();
    return s && s->IsRunning(*this);
}

void TweenHandle::Kill() {
    if (TweenSystem* s = TweenSystem::Current()) s->Kill(*this);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSystem* s = TweenSystem::Current()) s->SetEase(*this, ease);
    return *this;
}

// --- system ---------------------------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : _world(world) {
    // Thrown before g_current is touched, so the system already in use stays registered.
    if (g_current) throw std::logic_error("a TweenSystem exists already");
    g_current = this;
    // Room for the tweens a scene runs at once, so that starting one mid-race allocates nothing.
    _records.Reserve(32);
    _order.reserve(64);
}

TweenSystem::~TweenSystem() {
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return g_current;
}

TweenHandle TweenSystem::Start(SceneObject& object, glm::vec3 target, float seconds, bool local,
                               std::function<void()> onComplete) {
    // Every comparison with NaN is false, so such a tween would never count as done. Checked
    // before a slot is taken, so the throw leaves nothing behind.
    if (std::isnan(seconds))
        throw std::invalid_argument("tween of '" + object.Path() +
                                    "': the duration is not a number");
    const std::uint32_t index = _records.Take();
    Record& r = _records[index];
    const Transform& t = object.GetTransform();
    const TimeState& clock = _world.Clock();
    r.object = object.GetHandle();
    r.from = local ? t.LocalPosition() : t.Position();
    r.to = target;
    r.start = clock.gameTime;
    r.startFrame = clock.frameCount;
    r.duration = seconds;
    r.ease = Tween::DefaultEase;
    r.local = local;
    r.alive = true;
    // A new generation for each use of the slot makes handles to its earlier tweens stop matching.
    r.generation = NextGeneration(r.generation);
    r.onComplete = std::move(onComplete);
    _order.push_back(index);
    ++_running;
    return TweenHandle(index, r.generation);
}

TweenSystem::Record* TweenSystem::Find(TweenHandle handle) {
    if (!_records.Contains(handle._index)) return nullptr;
    Record& r = _records[handle._index];
    return r.alive && r.generation == handle._generation ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(TweenHandle handle) const {
    return const_cast<TweenSystem*>(this)->Find(handle);
}

bool TweenSystem::IsRunning(TweenHandle handle) const {
    const Record* r = Find(handle);
    // A record stays alive after its object is destroyed until the next pass notices, so the
    // object is checked too. RunningCount still includes such a tween until then.
    return r && Entity::Resolve(r->object) != nullptr;
}

// Call only for a live record, or _running is counted down twice. Clearing the completion releases
// what it captured at once, not when the slot is reused.
void TweenSystem::End(Record& record) {
    record.alive = false;
    record.onComplete = nullptr;
    --_running;
}

void TweenSystem::Kill(TweenHandle handle) {
    if (Record* r = Find(handle)) End(*r);
}

void TweenSystem::SetEase(TweenHandle handle, Ease ease) {
    if (Record* r = Find(handle)) r->ease = ease;
}

void TweenSystem::KillAll() {
    for (std::uint32_t index : _order)
        if (_records[index].alive) End(_records[index]);
}

void TweenSystem::AdvanceTweens() {
    // A completion that calls back into this gets nothing done: a nested pass would compact _order
    // while the outer loop still indexes it.
    if (_advancing) return;
    _advancing = true;
    const TimeState& clock = _world.Clock();
    // Tweens started by completions during this pass wait for the next frame.
    const std::size_t count = _order.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _order[k];
        Record& r = _records[index];  // valid until a completion runs
        if (!r.alive || r.startFrame == clock.frameCount) continue;
        auto* object = static_cast<SceneObject*>(Entity::Resolve(r.object));
        if (!object) {
            End(r);
            continue;
        }
        const double elapsed = clock.gameTime - r.start;
        // A duration of 0 or less is done at once, so the division below never sees zero. With 0.2
        // s and 0.1 s elapsed, progress is 0.5 before easing and 0.75 after OutQuad.
        const bool done = elapsed + TimeEpsilon >= r.duration;
        const float progress =
            done ? 1.0f : EaseValue(r.ease, static_cast<float>(elapsed / r.duration));
        // The last step takes the target itself, as the interpolation could miss it by rounding.
        const glm::vec3 position = done ? r.to : r.from + (r.to - r.from) * progress;
        Transform& t = object->GetTransform();
        if (r.local)
            t.SetLocalPosition(position);
        else
            t.SetPosition(position);
        if (!done) continue;

        // Everything the call needs is taken out of the record first: End clears the completion,
        // and a tween started inside it may move the records. The tween has already ended when its
        // completion runs, so its own handle reads as not running there.
        std::function<void()> completion = std::move(r.onComplete);
        const Handle objectHandle = r.object;
        End(r);
        if (!completion) continue;
        GuardedCall(static_cast<SceneObject*>(Entity::Resolve(objectHandle)), "Tween", "completion",
                    completion);
    }
    // Ended tweens leave the order; only now may their slots be reused.
    _records.CompactOrder(_order);
    _advancing = false;
}

}  // namespace Engine
