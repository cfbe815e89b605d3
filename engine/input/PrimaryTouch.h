// Which touch drives the pointer: the first finger down, until it lifts; fingers that come
// down meanwhile are ignored for their whole touch. Platforms feed every finger's phase and
// queue the pointer event kind it returns. Holds only the driving finger's id.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/Input.h"

namespace Engine {

class PrimaryTouch {
public:
    enum class Phase { Down, Move, Up };  // Up also for a cancelled touch

    // The pointer event this finger's phase makes, or none for a finger that does not drive.
    std::optional<PointerEvent::Kind> Filter(std::int64_t finger, Phase phase) {
        using Kind = PointerEvent::Kind;
        if (phase == Phase::Down && !_down) {
            _down = true;
            _finger = finger;
        }
        if (!_down || _finger != finger) return std::nullopt;
        if (phase == Phase::Up) _down = false;
        return phase == Phase::Down ? Kind::Press : phase == Phase::Up ? Kind::Release : Kind::Move;
    }
    bool IsDown() const { return _down; }
    void Reset() { _down = false; }

private:
    // Two plain fields: GCC 12 at -O3 takes an optional's value for unset where it is not.
    bool _down = false;
    std::int64_t _finger = 0;
};

}  // namespace Engine
