/*
 * Compares the lengths of the rope and piece lists with what the built-in layouts ask for, and
 * returns the first shortfall as text. The rope count is tested first because the loop after it
 * indexes ropes 2 and 3 directly.
 */
#include "src/tangle/PuzzleCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "src/tangle/LevelLayouts.h"
#include "src/tangle/RopeGameController.h"

namespace Game {

std::string UnsolvablePuzzle(const RopeGameController& puzzle) {
    const auto& ropes = puzzle.RopeList();
    const std::size_t needed = LevelLayout::RopeFlags;
    if (ropes.size() < needed)
        return fmt::format(
            "ropeList holds {} ropes, but the solution test needs {}: the puzzle can never be "
            "solved",
            ropes.size(), needed);
    std::size_t most = 0;  // pieces the solution test compares, over all layouts
    for (int count = 1; count <= LevelLayout::Count; ++count) {
        const LevelLayout* layout = LevelLayout::ForCount(count);
        // The first four layouts hide ropes 2 and 3 and need 2 pieces; the fifth shows rope 2 and
        // needs 3 if that rope is linked.
        std::size_t pieces = 2;
        for (const std::size_t rope : {std::size_t{2}, std::size_t{3}})
            if (layout && layout->ropeActive[rope] && ropes[rope].TryGet()) ++pieces;
        most = std::max(most, pieces);
    }
    const std::size_t pieces = puzzle.MoveList().size();
    if (pieces < most)
        return fmt::format(
            "moveList holds {} pieces, but a layout sorts {}: the puzzle can never be solved in "
            "it",
            pieces, most);
    return {};
}

}  // namespace Game
