// The world: the loaded scenes, the lifecycle of their objects and components, and the
// per-frame services (clock, frame tasks, delayed calls). One world exists at a time and is
// reachable as World::Current(); FrameLoop drives it frame by frame. State of other modules
// that lives as long as a world (the collision world; the lists of cameras, lights, mesh
// renderers, canvases, UI drawers, scroll rects, text labels, animators and audio listeners)
// is kept as a part of it, so a new world is a clean slate.
//
// Hook rules:
// - creation (Awake) runs once, when the object is first active in a live scene, followed by
//   the enable hook if the component is enabled; objects of a loaded scene get theirs in
//   execution order of their classes, ties in scene order;
// - the first-frame hook (Start) runs in step 4 of the next frame, only while active and enabled;
// - the disable hook runs when an enabled component stops being active and enabled;
// - the destruction hook runs for components whose creation hook ran.
// Failures inside hooks are caught at the call by the one guard (engine/core/Guard.h): logged
// with the object's name, the component and the hook, and the frame goes on.
//
// Index: which function carries which rule.
//   creation when first active ............. ActivateScene, OnAttached, OnActivityChanged
//                                            -> ActivateAll -> Awaken
//   enable and disable ..................... Enable, Disable (from ActivateAll,
//                                            OnActivityChanged, DestroyNow)
//   first frame, step 4 .................... RunStarts (queued by Enable)
//   per frame, late, physics step .......... RunUpdates (5), RunLateUpdates (10),
//                                            RunFixedUpdates (3), over BehaviourList
//   execution order, ties in creation ...... SortByExecutionOrder, BehaviourList (the
//                                            sequence is set by OnAttached and ActivateScene)
//   trigger entry and exit ................. SendTriggerEnter, SendTriggerExit (disabled
//                                            behaviours too, so a contact can enable one)
//   pause and resume ....................... SendPause
//   destruction at the end of the frame .... Destroy -> RunPendingDestroys (11) -> DestroyNow
//   scene change at the end of the frame ... ActivateSceneAtFrameEnd -> RunPendingDestroys (11)
//   immediate destruction .................. DestroyImmediate -> DestroyNow
//   deactivation stops frame tasks ......... OnActivityChanged (TaskScheduler::StopOwnedBy)
//   destruction stops tasks, delayed calls . DestroyNow (StopOwnedBy, DelayedCalls::Cancel)
//   before-first-scene-load hooks .......... AddBeforeFirstSceneLoad, RunBeforeFirstSceneLoad
//                                            (from NewStagingScene and ActivateScene)
//   failures caught at the call ............ RunHook and the Send* messages (GuardedCall)
//   module state of one world .............. Part, TryPart, TryCurrentPart (destroyed after
//                                            the objects)
//   the frame's order ...................... engine/loop/FrameLoop.h
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchPool.h"
#include "engine/loop/DelayedCalls.h"
#include "engine/loop/TaskScheduler.h"
#include "engine/loop/Time.h"

namespace Engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world in use; throws std::logic_error when none exists.
    static World& Current();
    static World* TryCurrent();

    // --- scenes ---------------------------------------------------------------------------
    // The scene new objects go to. A world starts with one empty live scene.
    Scene& ActiveScene() { return *_scenes.front(); }
    // Objects that survive scene loads live here.
    Scene& PersistentScene() { return *_persistent; }
    // A new, not yet live scene, for loaders to fill.
    std::unique_ptr<Scene> NewStagingScene(std::string name);
    // Replaces the loaded scenes with a staged one (persistent objects stay), makes it live
    // and runs its objects' creation and enable hooks.
    Scene& ActivateScene(std::unique_ptr<Scene> staged);
    // The same at the end of this frame, after its pending destructions: the caller (a
    // button's handler, say) finishes its step in the scene it replaces. A later request in
    // the same frame takes the place of an earlier one.
    void ActivateSceneAtFrameEnd(std::unique_ptr<Scene> staged);
    bool HasSceneWaiting() const { return _waitingScene != nullptr; }
    // Shorthand: an object at the root of the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Moves a root object (with its subtree) into the persistent scene.
    void KeepAcrossLoads(SceneObject& object);

    // Static hooks run once, before the first scene is staged or activated. A shell may run
    // them earlier, before it opens its window, so that they see the whole launch.
    static void AddBeforeFirstSceneLoad(std::function<void()> hook);
    void RunBeforeFirstSceneLoad();

    // --- lookup ---------------------------------------------------------------------------
    // First component of type T on an active object of the loaded scenes, in scene order
    // (the active scene's roots depth first, then the persistent scene's).
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachLoadedRoot([&](SceneObject& root) {
            if (!found) found = root.GetComponentInChildren<T>(false);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> all;
        ForEachLoadedRoot([&](SceneObject& root) {
            for (T* t : root.GetComponentsInChildren<T>(false)) all.push_back(t);
            return true;
        });
        return all;
    }
    // First active object with this exact name.
    SceneObject* FindObject(std::string_view name) const;

    // --- destruction ----------------------------------------------------------------------
    // At the end of the frame (step 11).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // At once: hooks run, links go none immediately.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // --- parts of other modules ------------------------------------------------------------
    // State of a module above core that lives exactly as long as this world (the collision
    // world, for one), so that a new world is a clean slate. Made on first use; destroyed
    // after the world's objects, in reverse order of making. T is default-constructible.
    template <class T>
    T& Part() {
        const std::size_t index = PartIndex<T>();
        if (index >= _parts.size()) _parts.resize(index + 1);
        if (!_parts[index].object) {
            _parts[index] = {new T(), [](void* p) { delete static_cast<T*>(p); }, _nextPartOrder++};
        }
        return *static_cast<T*>(_parts[index].object);
    }
    // The part if it was made, else nullptr.
    template <class T>
    T* TryPart() const {
        const std::size_t index = PartIndex<T>();
        return index < _parts.size() ? static_cast<T*>(_parts[index].object) : nullptr;
    }
    // The current world's part, or nullptr without a world or before the part is made: for
    // readers that have nothing to do then, and for components leaving after their world.
    template <class T>
    static T* TryCurrentPart() {
        const World* world = TryCurrent();
        return world ? world->TryPart<T>() : nullptr;
    }

    // --- services -------------------------------------------------------------------------
    // The clock, read-only: game code changes it through Time (which checks what it is
    // given); only the frame loop advances it.
    const TimeState& Clock() const { return _clock; }
    TaskScheduler& Tasks() { return _tasks; }
    DelayedCalls& Delayed() { return _delayed; }

    // --- messages from the platform and from physics ----------------------------------------
    // The pause hook of every listed behaviour (the shell sends it when the app loses focus).
    void SendPause(bool paused);
    // Trigger hooks of every created behaviour on an active object, enabled or not, so that a
    // contact can enable one (physics calls these).
    void SendTriggerEnter(SceneObject& object, Collider& other);
    void SendTriggerExit(SceneObject& object, Collider& other);

private:
    // --- frame phases (only the frame loop runs them, in its order) -----------------------
    friend class FrameLoop;
    friend class Time;
    TimeState& MutableClock() { return _clock; }
    void RunStarts();           // step 4
    void RunUpdates();          // step 5
    void RunLateUpdates();      // step 10
    void RunFixedUpdates();     // step 3
    void RunPendingDestroys();  // step 11

    friend class SceneObject;
    friend class Component;
    friend class Scene;
    class BehaviourList;

    friend class Behaviour;
    friend class Transform;
    void OnAttached(Component& component);
    void Forget(Behaviour& behaviour);  // a behaviour being deleted leaves every list
    void OnActivityChanged(SceneObject& root, bool nowActive);
    void ActivateAll(std::span<const Handle> components);
    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void RunHook(Component& component, std::string_view hook, void (*call)(Component&));
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component, bool detach);
    template <class F>
    void ForEachLoadedRoot(F&& f) const {
        for (const auto& scene : _scenes)
            for (Transform* root : scene->Roots())
                if (!f(root->Owner())) return;
        for (Transform* root : _persistent->Roots())
            if (!f(root->Owner())) return;
    }

    struct PartSlot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
        std::uint64_t made = 0;  // order of making
    };
    static std::size_t NextPartIndex();
    template <class T>
    static std::size_t PartIndex() {
        static const std::size_t index = NextPartIndex();
        return index;
    }
    void DestroyParts();

    TimeState _clock;
    TaskScheduler _tasks{_clock};
    DelayedCalls _delayed{_clock};
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<BehaviourList> _behaviours;
    std::vector<Handle> _startQueue;
    std::vector<Handle> _pendingDestroy;
    ScratchPool<Handle> _handleScratch;
    ScratchPool<SceneObject*> _objectScratch;
    ScratchPool<Behaviour*> _behaviourScratch;
    ScratchPool<std::pair<int, Behaviour*>> _keyedScratch;
    std::uint64_t _nextSequence = 1;
    bool _firstSceneActivated = false;
    std::vector<PartSlot> _parts;
    std::uint64_t _nextPartOrder = 1;
    std::unique_ptr<Scene> _waitingScene;  // staged, to go live at the end of the frame
};

// Shorthands for game code, acting on the current world.
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}
inline void Destroy(SceneObject& object) {
    World::Current().Destroy(object);
}
inline void Destroy(Component& component) {
    World::Current().Destroy(component);
}

}  // namespace Engine
