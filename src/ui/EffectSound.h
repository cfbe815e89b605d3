// Ceremony sounds: effects that dress up what the race does anyway. A missing audio manager
// or an unknown clip is reported and the sound left out; what the sound goes with carries on.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

// Plays effect `seName` through the audio manager; an empty name plays nothing.
void PlayEffect(const Engine::Component& owner, std::string_view seName, float volume);

// Plays an effect each time its object becomes active: the counts of the countdown, which an
// animation switches on one after another.
class SoundOnEnable : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    std::string seName;
    float volume = 1.0f;

protected:
    void OnEnable() override;
};

}  // namespace Game
