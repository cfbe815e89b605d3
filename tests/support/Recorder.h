// A behaviour that writes every hook it receives into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace TestSupport {

// One journal for the whole program, even when several source files include this; entries stay
// until a caller clears them.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Engine::Behaviour {
public:
    Recorder() = default;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag = "r";
    bool throwInUpdate = false;

    // A recorder tagged "a" writes "a.Start" for Start, so entries of several recorders interleave
    // in the order their hooks ran.
    void Note(const std::string& what) { Journal().push_back(tag + "." + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the throw, so the journal shows the update even when it fails.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace TestSupport
