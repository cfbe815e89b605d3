#include "engine/motion/AnimatorSystem.h"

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

// Enabled animators in the order they were enabled; a leaving one leaves a hole (nullptr)
// until the list is compacted, so that a pass in progress is never disturbed.
struct AnimatorList {
    std::vector<Animator*> items;
    std::size_t live = 0;
    std::size_t sleeping = 0;
    int passes = 0;  // passes in progress
    MovedList sleepersMoved;
    std::vector<TransformWatch*> woken;  // scratch of Animate
};
AnimatorList& List() {
    static AnimatorList list;
    return list;
}

}  // namespace

void AnimatorSystem::Compact() {
    AnimatorList& list = List();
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
    return List().live + List().sleeping;
}

MovedList& AnimatorSystem::SleepersMoved() {
    return List().sleepersMoved;
}

void AnimatorSystem::NoteSleeping(int change) {
    List().sleeping = static_cast<std::size_t>(static_cast<long>(List().sleeping) + change);
}

void AnimatorSystem::Enlist(Animator& animator) {
    AnimatorList& list = List();
    if (animator._listSlot != NotListed) return;
    // Without frames to compact it (no system), holes must not pile up.
    if (list.items.size() > 2 * list.live + 64) Compact();
    animator._listSlot = list.items.size();
    list.items.push_back(&animator);
    ++list.live;
}

void AnimatorSystem::Delist(Animator& animator) {
    AnimatorList& list = List();
    if (animator._listSlot == NotListed) return;
    list.items[animator._listSlot] = nullptr;
    animator._listSlot = NotListed;
    --list.live;
}

void AnimatorSystem::Animate() {
    AnimatorList& list = List();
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
    Compact();
}

}  // namespace Engine
