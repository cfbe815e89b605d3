// Physics bodies: a component that marks its object, and every collider on it or below it,
// as moving under the game's control. Kinematic only (there are no dynamics): the body never
// moves by itself. A pair of colliders reports trigger entry and exit only when at least one
// of them moves with a body. Owned by its scene object like any component.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {

class PhysicsBody : public Component {
public:
    // Bumped whenever a body joins or leaves (enable, disable, destruction), so colliders
    // know when to look for theirs again.
    static std::uint64_t Epoch() { return _epoch; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::uint64_t _epoch = 1;
};

}  // namespace Engine
