#include "engine/motion/AnimatorSystem.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Animator.h"

namespace Engine {
namespace {

constexpr std::size_t NotListed = static_cast<std::size_t>(-1);

AnimatorSystem* g_current = nullptr;

}  // namespace

// The current world's enabled animators in the order they were enabled (a part of the
// world); a leaving one leaves a hole (nullptr) until the list is compacted, so that a pass
// in progress is never disturbed.
struct AnimatorSystem::Animators {
    std::vector<Animator*> items;
    std::size_t live = 0;
    std::size_t sleeping = 0;
    int passes = 0;  // passes in progress
    MovedList sleepersMoved;
    std::vector<TransformWatch*> woken;  // scratch of Animate; swaps storage with the list
    std::size_t watches = 0;             // room asked for in both
};

AnimatorSystem::Animators& AnimatorSystem::List() {
    return World::Current().Part<Animators>();
}

void AnimatorSystem::Compact(Animators& list) {
    if (list.passes > 0 || list.live == list.items.size()) return;
    std::size_t kept = 0;
    for (Animator* a : list.items) {
        if (!a) continue;
        a->_listSlot = kept;
        list.items[kept++] = a;
    }
    list.items.resize(kept);
}

AnimatorSystem::AnimatorSystem(World& world) : _world(world) {
    if (g_current) throw std::logic_error("an AnimatorSystem exists already");
    g_current = this;
}

AnimatorSystem::~AnimatorSystem() {
    if (g_current == this) g_current = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() {
    return g_current;
}

std::size_t AnimatorSystem::ActiveCount() {
    const Animators* list = World::TryCurrentPart<Animators>();
    return list ? list->live + list->sleeping : 0;
}

MovedList& AnimatorSystem::SleepersMoved() {
    return List().sleepersMoved;
}

void AnimatorSystem::MakeRoomForWatches(std::size_t watches) {
    World* world = World::TryCurrent();
    if (!world) return;
    Animators& list = world->Part<Animators>();
    list.watches += watches;
    if (list.watches <= list.woken.capacity()) return;
    // Grown by doubling: each animator of a scene asks as it is made.
    const std::size_t room = std::max(list.watches, 2 * list.woken.capacity());
    list.sleepersMoved.Reserve(room);
    list.woken.reserve(room);
}

void AnimatorSystem::NoteSleeping(int change) {
    // Only animators that joined a world sleep, so a list exists unless that world is gone.
    if (Animators* list = World::TryCurrentPart<Animators>())
        list->sleeping = static_cast<std::size_t>(static_cast<long>(list->sleeping) + change);
}

void AnimatorSystem::Enlist(Animator& animator) {
    if (animator._listSlot != NotListed) return;
    Animators& list = List();
    // Without frames to compact it (no system), holes must not pile up.
    if (list.items.size() > 2 * list.live + 64) Compact(list);
    animator._listSlot = list.items.size();
    list.items.push_back(&animator);
    ++list.live;
}

void AnimatorSystem::Delist(Animator& animator) {
    if (animator._listSlot == NotListed) return;
    if (Animators* list = World::TryCurrentPart<Animators>()) {
        list->items[animator._listSlot] = nullptr;
        --list->live;
    }
    animator._listSlot = NotListed;
}

void AnimatorSystem::Animate() {
    Animators& list = _world.Part<Animators>();
    // Sleepers whose objects were touched join this pass (at the end of the list).
    list.sleepersMoved.Take(list.woken);
    for (TransformWatch* w : list.woken) static_cast<Animator::TargetWatch*>(w)->owner->Wake();
    const float dt = _world.Clock().deltaTime;
    ++list.passes;
    // Animators enabled during the pass start with the next frame.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = list.items[i];
        if (!a) continue;
        GuardedCall(*a, "Advance", [&] { a->Advance(dt); });
    }
    --list.passes;
    Compact(list);
}

}  // namespace Engine
