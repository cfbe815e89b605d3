// Looks at the tangle puzzle as a player does and says what to tap next: the pieces the
// solution test compares (moveList, 2 plus one for each of ropeList[2] and [3] shown), the
// slots to carry them to (the objects named with "Cube" beside the pieces), and whether the
// puzzle takes a tap now. It only reads the scene; the caller taps the screen point of what
// it names, through the real input path, and asks again once the puzzle has reacted.
//
// The puzzle is solved when the pieces' x stand in order (equal x counts as in order), tested
// at the end of each carry. The next tap follows the shortest plan of carries that leaves
// them in order, preferring carries onto slots no other piece stands on; a piece covered by
// another (a ray at it hits the other) is not lifted until the other has moved.
//
//     Game::TangleSolver solver(puzzle);
//     if (solver.TakesTaps())
//         if (Engine::SceneObject* target = solver.NextTap()) Tap(solver.ScreenPoint(*target));
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "src/tangle/RopeGameController.h"

namespace Game {

class TangleSolver {
public:
    explicit TangleSolver(const RopeGameController& puzzle) : _puzzle(puzzle) {}

    // --- what the board shows ---------------------------------------------------------------
    // The pieces the solution test compares, in list order (none for a missing entry).
    std::vector<Engine::SceneObject*> Pieces() const;
    // The active slots beside the first piece, left to right.
    std::vector<Engine::SceneObject*> Slots() const;
    // The pieces' x stand in order.
    bool InOrder() const;

    // --- taps -------------------------------------------------------------------------------
    // The puzzle takes a tap now: shown and at rest in front of its camera (when it sits on a
    // board), enabled, no move running, not locked after a solution, the race not over.
    bool TakesTaps() const;
    // The piece to lift or the slot to carry the lifted piece to (the lifted piece itself to
    // put it back when it is none the solution compares); none when the puzzle takes no tap
    // or its pieces or slots are missing.
    Engine::SceneObject* NextTap() const;
    // Where the puzzle's camera shows `target` (its collider's centre, when it has one) on
    // the screen; none when it has no camera or the target is behind it.
    std::optional<glm::vec2> ScreenPoint(const Engine::SceneObject& target) const;

private:
    struct Move {
        int piece = -1;
        int slot = -1;
    };
    std::optional<Move> FirstMove(const std::vector<Engine::SceneObject*>& pieces,
                                  const std::vector<Engine::SceneObject*>& slots, int lifted) const;
    bool Reachable(const Engine::SceneObject& piece) const;

    const RopeGameController& _puzzle;
};

}  // namespace Game
