// One reachable instance per class, found on demand by searching the loaded scenes. A copy
// that is not the found instance removes its own component and logs an error.
// The two error lines are in Japanese on purpose: they are the framework's own texts, which
// the team's tools and the people reading device logs search for word for word.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/TypeFacts.h"
#include "engine/core/World.h"

namespace Core::Utils {

template <class T>
class SingletonComponent : public Engine::Behaviour {
public:
    // The instance last found; searches the loaded scenes (and logs) while there is none.
    static Engine::Link<T> Instance() {
        if (instance == nullptr) {
            instance = Engine::World::Current().FindObjectOfType<T>();
            if (instance == nullptr)
                Engine::Log::Error("{}がアタッチされているシーンオブジェクトが見つかりません。",
                                   Engine::TypeNameOf(typeid(T)));
        }
        return instance;
    }

protected:
    SingletonComponent() = default;

    // Keeps this component only if the search finds it; registration happens only there.
    void Awake() override {
        Engine::Link<T> found = Instance();
        if (found.TryGet() == static_cast<const Engine::Behaviour*>(this)) return;
        // Disabled until the end of the frame: the copy takes no further part, not even its
        // first-frame hook.
        SetEnabled(false);
        Engine::World::Current().Destroy(*this);
        Engine::Log::Error("{}{}{}{}", Engine::TypeNameOf(typeid(T)),
                           "は既に別のシーンオブジェクトにアタッチされているため、このコンポーネン"
                           "トを破棄しました。"
                           "アタッチされているシーンオブジェクトは ",
                           found->Name(), "です。");
    }

private:
    static inline Engine::Link<T> instance;
};

}  // namespace Core::Utils
