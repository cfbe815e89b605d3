/*
 * Takes components through waking, enabling, starting, per-frame hooks and destruction, and owns
 * the scenes they live in. Activation, by a scene, a new component or an object switched on, ends
 * in ActivateAll, which wakes and enables; enabling a behaviour puts it in the per-frame list and,
 * until it has started, in the start queue. RunStarts empties that queue, and the frame phases
 * then walk the list. Destroy only queues; RunPendingDestroys carries the requests out and then
 * activates a waiting scene. Hooks may destroy or switch off other components, so work lists hold
 * handles, resolved again just before use.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/Guard.h"

namespace Engine {
namespace {

// Both are set by the constructor and cleared as the destructor's last step, so hooks run during
// teardown still find the world and its scheduler.
World* g_current = nullptr;
TaskScheduler* g_currentTasks = nullptr;

std::vector<std::function<void()>>& BeforeFirstSceneLoadHooks() {
    // A function-local static is built at its first use, so hooks can be added from static
    // initialisers elsewhere, whatever order those run in.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Sorts by execution order, ties in creation order, looking each class's order up once per
// component rather than at every comparison (a scene's activation sorts hundreds). Creation
// numbers are unique, so a plain sort gives the stable order without a stable sort's buffer;
// `keyed` is scratch.
template <class T>
void SortByExecutionOrder(std::vector<T*>& items, std::vector<std::pair<int, T*>>& keyed) {
    // Items with (order, sequence) of (0, 7), (-5, 9), (0, 3) come out as (-5, 9), (0, 3), (0, 7).
    keyed.clear();
    keyed.reserve(items.size());
    for (T* item : items) keyed.emplace_back(item->ExecutionOrder(), item);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Sequence() < b.second->Sequence();
    });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

}  // namespace

TaskScheduler* TaskScheduler::Current() {
    return g_currentTasks;
}

// The per-frame list: behaviours that are active and enabled, sorted by execution order then
// creation. Additions wait in a side list until the next phase begins, so a phase never sees
// the list move under it; removals leave a hole that the next merge closes.
class World::BehaviourList {
public:
    void Add(Behaviour& b) {
        // The order is copied into the behaviour, so that Before compares plain numbers while
        // sorting and merging.
        b._order = b.ExecutionOrder();
        b._slot = Pending;
        _pending.push_back(&b);
    }
    void Remove(Behaviour& b) {
        // A slot of zero or more is an index into _list. Pending entries have no index recorded
        // and must be searched for.
        if (b._slot >= 0) {
            // Nulling the entry instead of erasing it keeps the other behaviours' slots correct
            // and the index of a running ForEach in place.
            _list[static_cast<std::size_t>(b._slot)] = nullptr;
            _holes = true;
        } else if (b._slot == Pending) {
            _pending.erase(std::find(_pending.begin(), _pending.end(), &b));
        }
        b._slot = NotListed;
    }
    template <class F>
    void ForEach(F&& f) {
        // In a nested ForEach the merge does nothing, because _iterating is already above zero.
        // Behaviours added during a phase are therefore first visited by the next outermost
        // ForEach.
        Merge();
        ++_iterating;
        // Each entry is read only when its turn comes, so a behaviour removed by an earlier hook
        // of the same phase is skipped.
        for (std::size_t i = 0; i < _list.size(); ++i)
            if (Behaviour* b = _list[i]) f(*b);
        --_iterating;
    }

    static constexpr std::int64_t NotListed = -1;
    static constexpr std::int64_t Pending = -2;

private:
    static bool Before(const Behaviour* a, const Behaviour* b) {
        return a->_order != b->_order ? a->_order < b->_order : a->Sequence() < b->Sequence();
    }
    void Merge() {
        if (_iterating > 0 || (_pending.empty() && !_holes)) return;
        // Holes must go before the merge, since Before dereferences both of its arguments.
        if (_holes) std::erase(_list, nullptr);
        std::sort(_pending.begin(), _pending.end(), Before);
        // Into the list of the merge before, which keeps its capacity from one to the next.
        // When it must grow both lists get twice the room, so that the next behaviours
        // switched on (boards shown, runners enabled mid-race) merge without allocating.
        const std::size_t needed = _list.size() + _pending.size();
        // With 10 listed, 3 pending and a capacity of 12, 13 are needed, so room for 26 is
        // reserved. After the swap the other list is brought to the same capacity, and later
        // merges reuse both until more than that is needed.
        const bool grow = needed > _merged.capacity();
        _merged.clear();
        if (grow) _merged.reserve(needed * 2);
        std::merge(_list.begin(), _list.end(), _pending.begin(), _pending.end(),
                   std::back_inserter(_merged), Before);
        _list.swap(_merged);
        if (grow) _merged.reserve(_list.capacity());
        _pending.clear();
        _holes = false;
        // Merging shifts old entries and gives pending ones their first index, so every slot is
        // written again. Remove relies on these being exact.
        for (std::size_t i = 0; i < _list.size(); ++i)
            _list[i]->_slot = static_cast<std::int64_t>(i);
    }

    std::vector<Behaviour*> _list;
    std::vector<Behaviour*> _pending;
    std::vector<Behaviour*> _merged;
    bool _holes = false;
    int _iterating = 0;
};

// --- world ----------------------------------------------------------------------------------

World::World() : _behaviours(std::make_unique<BehaviourList>()) {
    // The check comes before the globals are touched, so a refused second world leaves the first
    // one current.
    if (g_current) throw std::logic_error("a world already exists");
    g_current = this;
    g_currentTasks = &_tasks;
    _scenes.push_back(std::make_unique<Scene>("Untitled"));
    _scenes.front()->_live = true;
    _persistent = std::make_unique<Scene>("Persistent");
    _persistent->_live = true;
}

World::~World() {
    _waitingScene.reset();  // never live: its objects have no hooks to run
    // Objects leave with their hooks, while the world is still current.
    for (auto& scene : _scenes)
        while (!scene->Roots().empty()) DestroyNow(scene->Roots().back()->Owner());
    while (!_persistent->Roots().empty()) DestroyNow(_persistent->Roots().back()->Owner());
    _scenes.clear();
    _persistent.reset();
    // Parts outlive the scenes, so the hooks run above can still use them, and they go while the
    // world is still current.
    DestroyParts();
    g_current = nullptr;
    g_currentTasks = nullptr;
}

std::size_t World::NextPartIndex() {
    // The counter belongs to the process and not to one world, so a later world continues the
    // numbering instead of starting again at 0.
    static std::size_t next = 0;
    return next++;
}

void World::DestroyParts() {
    std::vector<PartSlot*> made;
    for (PartSlot& p : _parts)
        if (p.object) made.push_back(&p);
    // Latest made goes first: parts made as 1, 2, 3 are destroyed as 3, 2, 1, so a part may still
    // use those made before it.
    std::sort(made.begin(), made.end(),
              [](const PartSlot* a, const PartSlot* b) { return a->made > b->made; });
    for (PartSlot* p : made) {
        p->destroy(p->object);
        *p = {};
    }
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world exists");
    return *g_current;
}

World* World::TryCurrent() {
    return g_current;
}

void World::AddBeforeFirstSceneLoad(std::function<void()> hook) {
    BeforeFirstSceneLoadHooks().push_back(std::move(hook));
}

// --- scenes ---------------------------------------------------------------------------------

std::unique_ptr<Scene> World::NewStagingScene(std::string name) {
    // The hooks finish before the staged scene exists, so whatever they set up is in place when
    // its objects are created.
    RunBeforeFirstSceneLoad();
    return std::make_unique<Scene>(std::move(name));
}

void World::RunBeforeFirstSceneLoad() {
    if (_firstSceneActivated) return;
    // Set before the loop, so that a hook which itself stages or activates a scene does not run
    // the hooks again.
    _firstSceneActivated = true;
    for (auto& hook : BeforeFirstSceneLoadHooks())
        GuardedCall(nullptr, "World", "before-first-scene-load hook", hook);
}

Scene& World::ActivateScene(std::unique_ptr<Scene> staged) {
    RunBeforeFirstSceneLoad();
    // Objects of the old scenes leave one root at a time with their hooks. The persistent scene is
    // not in _scenes, so what KeepAcrossLoads moved there stays.
    for (auto& scene : _scenes)
        while (!scene->Roots().empty()) DestroyNow(scene->Roots().back()->Owner());
    _scenes.clear();
    Scene& scene = *staged;
    _scenes.push_back(std::move(staged));
    // The scene must be live before activation: OnAttached and OnActivityChanged do nothing for
    // other scenes, so components added or objects switched on by an Awake would miss their hooks.
    scene._live = true;

    std::vector<Component*> components;
    for (Transform* root : scene.Roots())
        root->Owner().VisitDepthFirst(false, [&](const SceneObject& o) {
            for (const auto& c : o.Components()) components.push_back(c.get());
            return true;
        });
    // New numbers replace those given at attachment, so that components with equal execution order
    // are activated in hierarchy order, however the scene was put together.
    for (Component* c : components) c->_sequence = _nextSequence++;  // scene order
    std::vector<std::pair<int, Component*>> keyed;
    SortByExecutionOrder(components, keyed);
    std::vector<Handle> handles;
    handles.reserve(components.size());
    for (Component* c : components) handles.push_back(c->GetHandle());
    ActivateAll(handles);
    return scene;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return ActiveScene().CreateObject(std::move(name), parent);
}

void World::KeepAcrossLoads(SceneObject& object) {
    // The whole tree moves, not just the object: given C in A/B/C, the root A and everything below
    // it become persistent.
    Transform* root = &object.GetTransform();
    while (root->Parent()) root = root->Parent();
    SceneObject& top = root->Owner();
    if (&top.GetScene() == _persistent.get()) return;
    Scene& from = top.GetScene();
    std::vector<SceneObject*> subtree;
    top.VisitDepthFirst(true, [&](const SceneObject& o) {
        subtree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // Only the root stands in a scene's root list, so that list changes once, while ownership
    // moves object by object. The objects stay at their addresses, and no hooks run.
    from._roots.erase(std::find(from._roots.begin(), from._roots.end(), root));
    for (SceneObject* o : subtree) _persistent->Adopt(from.Take(*o));
    _persistent->_roots.push_back(root);
}

SceneObject* World::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachLoadedRoot([&](SceneObject& root) {
        root.VisitDepthFirst(false, [&](const SceneObject& o) {
            if (o.name == name) found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

// --- lifecycle ------------------------------------------------------------------------------

// Inlined into each phase, so that the hook is called directly, as cheap as without a guard.
[[gnu::always_inline]] inline void World::RunHook(Component& component, std::string_view hook,
                                                  void (*call)(Component&)) {
    GuardedCall(component, hook, [&] { call(component); });
}

void World::OnAttached(Component& component) {
    // The number is given even when activation has to wait, since sorting by execution order uses
    // it to break ties.
    component._sequence = _nextSequence++;
    SceneObject& owner = component.Owner();
    if (!owner.GetScene().IsLive() || !owner.ActiveInHierarchy()) return;
    const Handle one = component.GetHandle();
    ActivateAll({&one, 1});
}

void World::ActivateAll(std::span<const Handle> components) {
    // Each component gets Awake and then OnEnable before the next is touched, so a later one's
    // Awake can rely on an earlier one being enabled. Awake also runs on disabled components; only
    // OnEnable asks for _enabled.
    for (Handle h : components) {
        auto* c = static_cast<Component*>(Entity::Resolve(h));
        if (!c || c->_destroying || !c->Owner().ActiveInHierarchy()) continue;
        if (!c->_awoken) Awaken(*c);
        c = static_cast<Component*>(Entity::Resolve(h));  // creation may destroy it
        if (c && !c->_destroying && c->_enabled && !c->_enableHooked &&
            c->Owner().ActiveInHierarchy())
            Enable(*c);
    }
}

void World::Awaken(Component& component) {
    // Marked before the hook, so that an activation triggered from inside Awake does not wake the
    // component a second time.
    component._awoken = true;
    RunHook(component, "Awake", [](Component& c) { c.Awake(); });
}

void World::Enable(Component& component) {
    // The flag and the list entry come before the hook, so an OnEnable that switches its own
    // component off finds a complete state for Disable to undo.
    component._enableHooked = true;
    if (component._behaviour) {
        auto* b = static_cast<Behaviour*>(&component);
        _behaviours->Add(*b);
        // _startQueued keeps a behaviour switched off and on again before RunStarts from being
        // queued twice.
        if (!b->_started && !b->_startQueued) {
            b->_startQueued = true;
            _startQueue.push_back(b->GetHandle());
        }
    }
    RunHook(component, "OnEnable", [](Component& c) { c.OnEnable(); });
}

void World::Disable(Component& component) {
    component._enableHooked = false;
    // Leaving the list before the hook means that a phase in progress no longer reaches the
    // behaviour.
    if (component._behaviour) _behaviours->Remove(static_cast<Behaviour&>(component));
    RunHook(component, "OnDisable", [](Component& c) { c.OnDisable(); });
}

void World::Forget(Behaviour& behaviour) {
    // Drops the list entry without running OnDisable, so that neither the list nor the pending
    // entries keep a pointer to the behaviour.
    if (behaviour._slot != BehaviourList::NotListed) _behaviours->Remove(behaviour);
}

void World::OnActivityChanged(SceneObject& root, bool nowActive) {
    if (!root.GetScene().IsLive()) return;
    // Every handle collected is a live entity's, so a list with room for all never grows.
    auto handles = _handleScratch.Take(Entity::LiveCount());
    if (nowActive) {
        root.VisitDepthFirst(false, [&](const SceneObject& o) {
            for (const auto& c : o.Components()) handles->push_back(c->GetHandle());
            return true;
        });
        ActivateAll(*handles);
        return;
    }
    // Everything below that was active through this object goes inactive now.
    auto collect = [&](auto& self, const SceneObject& o) -> void {
        // The root is taken whatever its own flag says. A child that is off itself is skipped with
        // its subtree, which was inactive already: in A/B/C with B off, only A's components are
        // collected.
        for (const auto& c : o.Components()) handles->push_back(c->GetHandle());
        for (Transform* child : o.GetTransform().Children())
            if (child->Owner().ActiveSelf()) self(self, child->Owner());
    };
    collect(collect, root);
    for (Handle h : *handles) {
        auto* c = static_cast<Component*>(Entity::Resolve(h));
        if (!c) continue;
        if (c->_enableHooked) Disable(*c);
        // Tasks stop even for behaviours that were disabled. Disable alone leaves them running, so
        // switching off a single component does not end its tasks.
        if (c->_behaviour) _tasks.StopOwnedBy(h);
    }
}

// --- destruction ----------------------------------------------------------------------------

void World::Destroy(SceneObject& object) {
    if (object._destroyPending || object._destroying) return;
    // The object keeps working until RunPendingDestroys; the flag makes repeated requests count
    // once.
    object._destroyPending = true;
    _pendingDestroy.push_back(object.GetHandle());
}

void World::Destroy(Component& component) {
    if (component._destroyPending || component._destroying) return;
    component._destroyPending = true;
    _pendingDestroy.push_back(component.GetHandle());
}

void World::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}
void World::DestroyImmediate(Component& component) {
    DestroyNow(component, true);
}

void World::RunPendingDestroys() {
    // Destructions requested by destruction hooks run in the same pass.
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
        // The size is read again at each step because hooks may append: if entry 0 of 1 requests
        // another destruction, that becomes entry 1 and is handled next. Handles of objects
        // already gone with a parent resolve to null and are skipped.
        Entity* e = Entity::Resolve(_pendingDestroy[i]);
        if (!e) continue;
        if (auto* o = dynamic_cast<SceneObject*>(e))
            DestroyNow(*o);
        else if (auto* c = dynamic_cast<Component*>(e))
            DestroyNow(*c, true);
    }
    _pendingDestroy.clear();
    if (_waitingScene) {
        // Moved out first, so that a scene requested by a hook during this activation waits for
        // the next pass.
        std::unique_ptr<Scene> staged = std::move(_waitingScene);
        ActivateScene(std::move(staged));
    }
}

void World::ActivateSceneAtFrameEnd(std::unique_ptr<Scene> staged) {
    // A second request before the frame ends replaces the first, whose staged scene is deleted
    // without having been live.
    _waitingScene = std::move(staged);
}

void World::DestroyNow(Component& component, bool detach) {
    if (component._destroying) return;
    // Set before any hook, so that a destruction requested again from OnDisable or OnDestroy
    // returns at once.
    component._destroying = true;
    const Handle h = component.GetHandle();
    if (component._enableHooked) Disable(component);
    if (component._behaviour) {
        _tasks.StopOwnedBy(h);
        _delayed.Cancel(h);
        _delayed.ReleaseRoomForOne();
    }
    // A component that never had Awake gets no OnDestroy either.
    if (component._awoken) RunHook(component, "OnDestroy", [](Component& c) { c.OnDestroy(); });
    // Without detach the caller is looping over the owner's components, so removing one here would
    // break that loop; the component is then deleted along with its object.
    if (detach && Entity::Resolve(h)) component.Owner().RemoveComponent(component);
}

void World::DestroyNow(SceneObject& object) {
    if (object._destroying) return;
    const Handle handle = object.GetHandle();
    // The whole subtree is disabled before the first OnDestroy runs. Those hooks may destroy the
    // object themselves, hence the check that follows.
    if (object.ActiveInHierarchy() && object.GetScene().IsLive()) OnActivityChanged(object, false);
    if (!Entity::Resolve(handle) || object._destroying) return;

    auto subtree = _objectScratch.Take(Entity::LiveCount());
    object.VisitDepthFirst(true, [&](const SceneObject& o) {
        subtree->push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // Every object is marked before the first OnDestroy, so a hook that destroys another object of
    // this subtree has no effect.
    for (SceneObject* o : *subtree) o->_destroying = true;
    for (SceneObject* o : *subtree)
        for (const auto& c : o->Components()) DestroyNow(*c, false);

    Transform& t = object.GetTransform();
    auto& siblings = t.SiblingList();
    // Unlinked before deletion, so that the parent's children or the scene's roots never hold a
    // pointer to a deleted transform.
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    // Deepest first: an object is deleted after everything below it.
    for (auto it = subtree->rbegin(); it != subtree->rend(); ++it) {
        Scene& scene = (*it)->GetScene();
        scene.Take(**it).reset();
    }
}

// --- frame phases ---------------------------------------------------------------------------

void World::RunStarts() {
    if (_startQueue.empty()) return;
    const std::size_t live = Entity::LiveCount();
    auto queue = _handleScratch.Take(live);
    // Behaviours enabled by a Start below land in the emptied _startQueue and start at the next
    // call, not in this one.
    queue->swap(_startQueue);
    auto due = _behaviourScratch.Take(live);
    for (Handle h : *queue)
        if (auto* b = static_cast<Behaviour*>(Entity::Resolve(h))) {
            // Cleared even for a behaviour that is no longer enabled. It leaves the queue
            // unstarted, and its next Enable can queue it again.
            b->_startQueued = false;
            if (!b->_started && b->_enableHooked) due->push_back(b);
        }
    auto keyed = _keyedScratch.Take(due->size());
    SortByExecutionOrder(*due, *keyed);
    auto handles = _handleScratch.Take(live);
    // Back to handles, because a Start may destroy behaviours that are due after it.
    for (Behaviour* b : *due) handles->push_back(b->GetHandle());
    for (Handle h : *handles) {
        auto* b = static_cast<Behaviour*>(Entity::Resolve(h));
        if (!b || b->_started || !b->_enableHooked) continue;  // disabled by an earlier Start
        b->_started = true;
        RunHook(*b, "Start", [](Component& c) { static_cast<Behaviour&>(c).Start(); });
    }
}

void World::RunUpdates() {
    _behaviours->ForEach([this](Behaviour& b) {
        // A behaviour enabled during an Update can join the list as early as the late updates, but
        // gets no frame hook until RunStarts has started it.
        if (b._started)
            RunHook(b, "Update", [](Component& c) { static_cast<Behaviour&>(c).Update(); });
    });
}

void World::RunLateUpdates() {
    _behaviours->ForEach([this](Behaviour& b) {
        if (b._started)
            RunHook(b, "LateUpdate", [](Component& c) { static_cast<Behaviour&>(c).LateUpdate(); });
    });
}

void World::RunFixedUpdates() {
    _behaviours->ForEach([this](Behaviour& b) {
        if (b._started)
            RunHook(b, "FixedUpdate",
                    [](Component& c) { static_cast<Behaviour&>(c).FixedUpdate(); });
    });
}

void World::SendPause(bool paused) {
    // There is no _started check, so enabled behaviours still waiting for their Start are told
    // too. RunHook takes a plain function pointer, which could not carry `paused`.
    _behaviours->ForEach([paused](Behaviour& b) {
        GuardedCall(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

namespace {
// Calls f for each behaviour on the object, by handle so that a hook may destroy the others.
// Objects rarely carry many components; those are handled without touching the heap.
template <class F>
void ForEachBehaviourOf(SceneObject& object, F&& f) {
    constexpr std::size_t Inline = 16;
    std::array<Handle, Inline> inlineHandles;
    std::vector<Handle> heapHandles;
    const auto& components = object.Components();
    Handle* handles = inlineHandles.data();
    // The limit counts all components, not just behaviours: 17 components with 3 behaviours
    // already use the heap.
    if (components.size() > Inline) {
        heapHandles.resize(components.size());
        handles = heapHandles.data();
    }
    std::size_t count = 0;
    for (const auto& c : components)
        if (c->IsBehaviour()) handles[count++] = c->GetHandle();
    // Handles were gathered first because a hook may add or remove components and so change the
    // vector. Behaviours added meanwhile are not called.
    for (std::size_t i = 0; i < count; ++i)
        if (auto* b = static_cast<Behaviour*>(Entity::Resolve(handles[i]))) f(*b);
}
}  // namespace

// Trigger hooks reach disabled behaviours too, so that a contact can enable one.
void World::SendTriggerEnter(SceneObject& object, Collider& other) {
    if (!object.ActiveInHierarchy()) return;
    // The object's own components are searched because the per-frame list holds only enabled
    // behaviours. Those that have not had Awake are left out.
    ForEachBehaviourOf(object, [&](Behaviour& b) {
        if (b._awoken) GuardedCall(b, "OnTriggerEnter", [&] { b.OnTriggerEnter(other); });
    });
}

void World::SendTriggerExit(SceneObject& object, Collider& other) {
    // The object must be active at this moment, so one switched off before the exit is sent does
    // not receive it.
    if (!object.ActiveInHierarchy()) return;
    ForEachBehaviourOf(object, [&](Behaviour& b) {
        if (b._awoken) GuardedCall(b, "OnTriggerExit", [&] { b.OnTriggerExit(other); });
    });
}

}  // namespace Engine
