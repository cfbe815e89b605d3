// A puzzle whose lists leave it unsolvable, found when its scene loads (the type registry's
// component check): the solution test needs four ropes, and in each layout compares the
// order of two pieces plus one for each of ropes 2 and 3 that the layout shows.
#pragma once

#include <string>

namespace Game {

class RopeGameController;

// Why `puzzle` can never be solved, in at least one layout, or an empty text.
std::string UnsolvablePuzzle(const RopeGameController& puzzle);

}  // namespace Game
