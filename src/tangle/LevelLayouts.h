// The five puzzle layouts: which ropes and board objects are shown, and where the ropes,
// board objects and pieces stand (local positions). Built-in level data, by board count 1..5.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

namespace Game {

struct LevelLayout {
    // A local position a layout sets; `zIsPosZ` takes z from the controller's posZ.
    struct Place {
        glm::vec3 position{0.0f};
        bool zIsPosZ = false;
    };

    static constexpr int Count = 5;
    static constexpr int RopeFlags = 4;
    static constexpr int OtherFlags = 6;

    std::array<bool, RopeFlags> ropeActive{};
    std::array<bool, OtherFlags> otherActive{};
    // Entries a layout does not move are left out (none).
    std::array<std::optional<Place>, 3> ropePlaces{};
    std::array<std::optional<Place>, 3> otherPlaces{};
    std::array<std::optional<Place>, 3> movePlaces{};

    // The layout for board count `count`, or nullptr outside 1..Count.
    static const LevelLayout* ForCount(int count);
};

}  // namespace Game
