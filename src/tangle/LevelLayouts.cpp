#include "src/tangle/LevelLayouts.h"

namespace Game {

namespace {

using Place = LevelLayout::Place;

constexpr Place At(float x, float y, float z) {
    return Place{{x, y, z}, false};
}
// The first rope stands in front, at the controller's posZ.
constexpr Place AtPosZ(float x, float y) {
    return Place{{x, y, 0.0f}, true};
}

constexpr bool on = true;
constexpr bool off = false;

// Every layout sets all ten flags, so one never inherits another's ropes. The pieces start
// out of order in each, so a board never opens solved.
const std::array<LevelLayout, LevelLayout::Count> Layouts = {{
    {{on, on, off, off},
     {on, on, on, off, off, off},
     {AtPosZ(-1, 0), At(0, 0, 0), std::nullopt},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(4, -5, 1), At(0, -5, 0), std::nullopt}},
    {{on, on, off, off},
     {on, on, on, off, off, off},
     {AtPosZ(0, 0), At(1, 0, 0), std::nullopt},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(2, -5, 1), At(-4, -5, 0), std::nullopt}},
    {{on, on, off, off},
     {on, on, on, off, off, off},
     {AtPosZ(-1, 0), At(1, 0, 0), std::nullopt},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(2, -5, 1), At(-4, -5, 0), std::nullopt}},
    {{on, on, off, off},
     {on, on, on, off, off, off},
     {AtPosZ(0, 0), At(1, 0, 0), std::nullopt},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(2, -5, 1), At(-2, -5, 0), std::nullopt}},
    {{off, on, on, off},
     {on, on, on, off, off, off},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(-1, 0, 0), At(0, 0, 0), At(1, 0, 0)},
     {At(0, -5, 0), At(2, -5, 0), At(-4, -5, 0)}},
}};

}  // namespace

const LevelLayout* LevelLayout::ForCount(int count) {
    if (count < 1 || count > Count) return nullptr;
    return &Layouts[static_cast<std::size_t>(count - 1)];
}

}  // namespace Game
