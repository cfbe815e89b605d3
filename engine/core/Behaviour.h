// Behaviours: the components that game code writes. They receive every hook of the frame
// (see World for the order), own their frame tasks and delayed calls, and are called in
// execution order of their class, ties in creation order.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MemberKey.h"
#include "engine/loop/Task.h"

namespace Engine {

class Collider;
struct OperationInfo;

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourTag{}) {}
    ~Behaviour() override;

    // --- frame tasks ----------------------------------------------------------------------
    // Starts a task: it runs at once up to its first wait. Needs an active object (else it
    // logs an error and returns a none handle). Stopped when the object is deactivated or
    // destroyed, not when the behaviour is disabled.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle) { handle.Stop(); }
    void StopAllTasks();

    // --- delayed calls --------------------------------------------------------------------
    // Runs the operation registered under this name once after `seconds` of game time.
    // An unknown name throws std::invalid_argument here, at scheduling.
    void Invoke(std::string_view operation, float seconds);
    void CancelInvoke();                            // all of this behaviour's
    void CancelInvoke(std::string_view operation);  // those with this name
    bool IsInvoking(std::string_view operation) const;

    // The same with the operation named by the member function it was registered from:
    // Invoke(&FadeController::FadeIn, 0.5f). A member function that is not registered as an
    // operation of this behaviour's class (or its bases) throws std::logic_error.
    template <class C>
    void Invoke(void (C::*operation)(), float seconds) {
        Schedule(RegisteredOperation(MemberKey::Of(operation)), seconds);
    }
    template <class C>
    void CancelInvoke(void (C::*operation)()) {
        CancelInvoke(RegisteredOperation(MemberKey::Of(operation)).name);
    }
    template <class C>
    bool IsInvoking(void (C::*operation)()) const {
        return IsInvoking(RegisteredOperation(MemberKey::Of(operation)).name);
    }

protected:
    // --- hooks (see Component for creation, enable, disable and destruction) --------------
    virtual void Start() {}        // before the first per-frame hook, while active and enabled
    virtual void Update() {}       // per frame
    virtual void LateUpdate() {}   // per frame, after animators
    virtual void FixedUpdate() {}  // each physics step
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}

private:
    const OperationInfo& RegisteredOperation(const MemberKey& member) const;
    void Schedule(const OperationInfo& operation, float seconds);

    friend class World;
    friend class BehaviourList;
    bool _started = false;
    bool _startQueued = false;
    int _order = 0;           // execution order, cached at registration
    std::int64_t _slot = -1;  // index in the world's update list, -1 when not listed
};

}  // namespace Engine
