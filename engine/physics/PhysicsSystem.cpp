#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace Engine {
namespace {
PhysicsSystem* g_current = nullptr;
bool g_stepping = false;
// Room for more contacts at once than a scene makes: a new high mid-game allocates nothing.
constexpr std::size_t ContactRoom = 64;
}  // namespace

PhysicsSystem::PhysicsSystem() {
    if (g_current) throw std::logic_error("a PhysicsSystem exists already");
    g_current = this;
    for (auto* list : {&_contacts, &_found, &_ended, &_begun}) list->reserve(ContactRoom);
}

PhysicsSystem::~PhysicsSystem() {
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    return g_current;
}

void PhysicsSystem::PhysicsStep() {
    Step();
}

void PhysicsSystem::Step() {
    if (g_stepping) throw std::logic_error("PhysicsSystem::Step called from a trigger hook");
    g_stepping = true;
    struct Reset {
        ~Reset() { g_stepping = false; }
    } reset;

    CollisionWorld::Current().FindTriggerPairs(_found);
    // Both differences of the sorted lists in one pass.
    _ended.clear();
    _begun.clear();
    auto was = _contacts.cbegin(), is = _found.cbegin();
    while (was != _contacts.cend() || is != _found.cend()) {
        if (is == _found.cend() || (was != _contacts.cend() && *was < *is))
            _ended.push_back(*was++);
        else if (was == _contacts.cend() || *is < *was)
            _begun.push_back(*is++);
        else {
            ++was;
            ++is;
        }
    }
    _contacts.swap(_found);

    // Hooks may move, disable or destroy anything: every side is looked up again as it is
    // reached, and what they change shows at the next step.
    for (const ColliderPair& pair : _ended) Report(pair, false);
    for (const ColliderPair& pair : _begun) Report(pair, true);
}

bool PhysicsSystem::AreInContact(const Collider& a, const Collider& b) const {
    // Of puts the two handles in stored order, so the arguments may come either way round.
    return std::binary_search(_contacts.begin(), _contacts.end(),
                              ColliderPair::Of(a.GetHandle(), b.GetHandle()));
}

void PhysicsSystem::Report(const ColliderPair& pair, bool entered) {
    Notify(pair.first, pair.second, entered);
    Notify(pair.second, pair.first, entered);
}

void PhysicsSystem::Notify(Handle receiverCollider, Handle otherCollider, bool entered) {
    World* world = World::TryCurrent();
    if (!world) return;
    auto resolve = [](Handle h) { return static_cast<Collider*>(Entity::Resolve(h)); };
    auto send = [&](SceneObject& object, Collider& other) {
        if (entered)
            world->SendTriggerEnter(object, other);
        else
            world->SendTriggerExit(object, other);
    };

    Collider* receiver = resolve(receiverCollider);
    Collider* other = resolve(otherCollider);
    if (!receiver || !other) return;
    // Kept as a handle because the hook called next may destroy the receiver or its object.
    const Handle receiverObject = receiver->Owner().GetHandle();
    send(receiver->Owner(), *other);

    // The body's object hears about its colliders below it too.
    receiver = resolve(receiverCollider);
    other = resolve(otherCollider);
    if (!receiver || !other) return;
    PhysicsBody* body = receiver->AttachedBody();
    // Without the comparison, a body on the collider's own object would be told twice.
    if (body && body->Owner().GetHandle() != receiverObject) send(body->Owner(), *other);
}

}  // namespace Engine
