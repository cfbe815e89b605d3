// Taps the tangle puzzle to its solution in a test, frame by frame: the bot's solver
// (src/tools) chooses each tap, and the test taps the world point of the piece or slot it
// names, as a player would, until the puzzle reports its solution (it locks its taps for a
// while).
//
//     TangleTapper tapper(puzzle, [&] { Frame(); }, [&](glm::vec3 p) { TapAt(p, &camera); });
//     ASSERT_TRUE(tapper.Solve());
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "src/tangle/RopeGameController.h"
#include "src/tools/TangleSolver.h"

namespace TestSupport {

class TangleTapper {
public:
    TangleTapper(Game::RopeGameController& puzzle, std::function<void()> frame,
                 std::function<void(glm::vec3)> tap)
        : _puzzle(puzzle), _frame(std::move(frame)), _tap(std::move(tap)) {}

    // Taps until the puzzle reports a solution; false when it takes no tap for a second, names
    // nothing to tap, or is not solved after a dozen taps per piece.
    bool Solve() {
        const Game::TangleSolver solver(_puzzle);
        const int limit = 12 * static_cast<int>(solver.Pieces().size());
        for (int taps = 0; taps < limit; ++taps) {
            if (!WaitFor([&] { return solver.TakesTaps() || _puzzle.IsDisableButton(); }))
                return false;
            if (_puzzle.IsDisableButton()) return true;
            const Engine::SceneObject* target = solver.NextTap();
            if (!target) return false;
            ++_taps;
            _tap(target->GetTransform().Position());
        }
        return false;
    }
    // Taps made so far.
    int Taps() const { return _taps; }

private:
    // Frames until `done` holds, a second at most.
    template <class F>
    bool WaitFor(F&& done) {
        for (int i = 0; i < 60; ++i) {
            if (done()) return true;
            _frame();
        }
        return done();
    }

    Game::RopeGameController& _puzzle;
    std::function<void()> _frame;
    std::function<void(glm::vec3)> _tap;
    int _taps = 0;
};

}  // namespace TestSupport
