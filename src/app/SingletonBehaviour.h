// One reachable instance per manager class, registered when its component is created.
// A later copy, or a class whose type argument is not itself, loses its whole scene object.
// The instance link is none until a component is created and after it is destroyed.
#pragma once

#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/World.h"

namespace Fwk::Core {

template <class T>
class SingletonBehaviour : public Engine::Behaviour {
public:
    // The registered instance, unchanged: no search, no creation, no log.
    static Engine::Link<T> Instance() { return instance; }
    // True when Instance is neither none nor destroyed.
    static bool ExistsInstance() { return instance != nullptr; }

protected:
    SingletonBehaviour() = default;

    void Awake() override { Create(); }
    void OnDestroy() override { Destroy(); }
    // Called once when this component has become the instance.
    virtual void OnCreateSingleton() {}
    // Called once when the instance is being destroyed, before Instance is cleared.
    virtual void OnDestroySingleton() {}

private:
    void Create() {
        if (instance == nullptr && typeid(*this) == typeid(T)) {
            instance = static_cast<T*>(this);
            OnCreateSingleton();
            return;
        }
        // Silently, with everything on it. Inactive until the end of the frame, so that its
        // other behaviours get no creation or first-frame hooks before it goes (a second
        // boot object would start the outside services again).
        Owner().SetActive(false);
        Engine::World::Current().Destroy(Owner());
    }
    void Destroy() {
        if (instance.TryGet() != static_cast<const Engine::Behaviour*>(this)) return;
        OnDestroySingleton();
        instance = nullptr;
    }

    static inline Engine::Link<T> instance;
};

}  // namespace Fwk::Core
