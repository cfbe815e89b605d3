/*
 * Forwards a behaviour's tasks and delayed calls to the current world under the behaviour's
 * handle. An operation to schedule is first looked up for the object's type, so an unknown one
 * throws before anything is scheduled. Stopping and cancelling pass the same handle to pick out
 * this behaviour's own work.
 */
#include "engine/core/Behaviour.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeFacts.h"
#include "engine/core/World.h"

namespace Engine {

Behaviour::~Behaviour() {
    // A behaviour can be destroyed while no world is current; there is then nothing to tell.
    if (World* w = World::TryCurrent()) w->Forget(*this);
}

TaskHandle Behaviour::StartTask(Task task) {
    if (!Owner().ActiveInHierarchy()) {
        Log::ErrorAt(&Owner(), "cannot start a frame task: the object is inactive");
        return {};
    }
    return World::Current().Tasks().Start(std::move(task), GetHandle());
}

void Behaviour::StopAllTasks() {
    World::Current().Tasks().StopOwnedBy(GetHandle());
}

void Behaviour::Invoke(std::string_view operation, float seconds) {
    // typeid(*this) names the most derived class, so the lookup starts from the game's own type.
    const OperationInfo* op = FindOperationOf(typeid(*this), operation);
    if (!op)
        throw std::invalid_argument(TypeName() + " has no operation \"" + std::string(operation) +
                                    "\"");
    Schedule(*op, seconds);
}

// CancelInvoke and IsInvoking by member function use just the name of the result, so they also
// match calls scheduled by name.
const OperationInfo& Behaviour::RegisteredOperation(const MemberKey& member) const {
    const OperationInfo* op = FindOperationOf(typeid(*this), member);
    if (!op)
        throw std::logic_error(TypeName() +
                               ": the member function named for a delayed call is not "
                               "registered as an operation of this type or its bases");
    return *op;
}

void Behaviour::Schedule(const OperationInfo& operation, float seconds) {
    World::Current().Delayed().Schedule(GetHandle(), operation, seconds);
}

void Behaviour::CancelInvoke() {
    World::Current().Delayed().Cancel(GetHandle());
}

void Behaviour::CancelInvoke(std::string_view operation) {
    World::Current().Delayed().Cancel(GetHandle(), operation);
}

bool Behaviour::IsInvoking(std::string_view operation) const {
    return World::Current().Delayed().IsScheduled(GetHandle(), operation);
}

}  // namespace Engine
