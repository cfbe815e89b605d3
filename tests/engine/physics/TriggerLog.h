// A behaviour that writes down the trigger hooks it receives, for trigger tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace TestSupport {

class TriggerLog : public Engine::Behaviour {
public:
    struct Event {
        bool entered;
        std::string other;  // name of the other collider's object
        int step;           // value of *stepCounter when it came
    };
    std::vector<Event> events;
    const int* stepCounter = nullptr;

    int Count(bool entered) const {
        int n = 0;
        for (const auto& e : events) n += e.entered == entered;
        return n;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back((e.entered ? "enter " : "exit ") + e.other);
        return out;
    }

protected:
    void OnTriggerEnter(Engine::Collider& other) override { Add(true, other); }
    void OnTriggerExit(Engine::Collider& other) override { Add(false, other); }

private:
    void Add(bool entered, Engine::Collider& other) {
        events.push_back({entered, other.Owner().name, stepCounter ? *stepCounter : -1});
    }
};

}  // namespace TestSupport
