// Events of UI widgets (a button's click, a toggle's change): lists of listeners called in
// order. Listeners from the scene file name a target object, a component type and one of its
// operations by name; they stay for the event's life. Listeners added by code are functions;
// RemoveAllListeners removes those and keeps the scene's. Scene listeners run first, then
// code listeners, each in the order added. The event owns its listeners; scene listeners
// hold links, so a destroyed target is skipped (with a warning).
//
// Scene file: "onClick": [{"target": {"ref": "Canvas/Result"}, "component":
// "Game.ResultController",
//                          "operation": "OnClickButton"}]
//
// During a call, listeners added are first called by the next one, and listeners removed are
// not called any more. A listener that throws is logged; the others still run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Link.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

using ListenerId = std::uint64_t;

// The part that does not depend on the arguments: scene listeners and call bookkeeping.
class UiEventBase {
public:
    struct SceneListener {
        Link<Component> target;
        const OperationInfo* operation = nullptr;
        std::string description;  // "Game.ResultController.OnClickButton on 'Canvas/Result'"
    };

    // Adds a listener as a scene file does. Throws std::invalid_argument when the target's
    // type has no operation of that name.
    void AddSceneListener(Component& target, std::string_view operation);
    const std::vector<SceneListener>& SceneListeners() const { return _scene; }
    void ReplaceSceneListeners(std::vector<SceneListener> listeners) {
        _scene = std::move(listeners);
    }

protected:
    void InvokeSceneListeners() const;
    std::vector<SceneListener> _scene;
};

template <class... Args>
class UiEvent : public UiEventBase {
public:
    // --- code listeners -------------------------------------------------------------------
    ListenerId AddListener(std::function<void(Args...)> listener) {
        _code.push_back({++_nextId, std::move(listener), false});
        return _nextId;
    }
    // False when no listener has this id.
    bool RemoveListener(ListenerId id) {
        for (auto& entry : _code)
            if (entry.id == id && !entry.removed) {
                entry.removed = true;
                Compact();
                return true;
            }
        return false;
    }
    // Removes every listener added by code; the scene's stay.
    void RemoveAllListeners() {
        for (auto& entry : _code) entry.removed = true;
        Compact();
    }
    std::size_t CodeListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : _code) n += entry.removed ? 0 : 1;
        return n;
    }
    std::size_t ListenerCount() const { return _scene.size() + CodeListenerCount(); }

    // --- calling --------------------------------------------------------------------------
    // Scene listeners are called without the arguments.
    void Invoke(Args... args) {
        ++_depth;
        InvokeSceneListeners();
        const std::size_t count = _code.size();  // those added meanwhile wait for the next call
        for (std::size_t i = 0; i < count; ++i) {
            if (_code[i].removed) continue;
            GuardedCall(nullptr, "UiEvent", "listener added by code",
                        [&] { _code[i].call(args...); });
        }
        --_depth;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        std::function<void(Args...)> call;
        bool removed;
    };
    // Removed listeners are dropped only once no call is running: one may be removing itself.
    void Compact() {
        if (_depth == 0) std::erase_if(_code, [](const Entry& e) { return e.removed; });
    }
    std::deque<Entry> _code;  // a deque: a running listener stays put while others are added
    ListenerId _nextId = 0;
    int _depth = 0;
};

// Reads a list of {"target": REF, "component": TYPE, "operation": NAME}; an unknown component
// or operation is a FieldError naming it.
std::vector<UiEventBase::SceneListener> ReadSceneListeners(const nlohmann::json& j,
                                                           FieldReader& reader);

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void Read(const nlohmann::json& j, UiEvent<Args...>& out, FieldReader& reader) {
        out.ReplaceSceneListeners(ReadSceneListeners(j, reader));
    }
};

}  // namespace Engine
