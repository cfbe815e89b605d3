// Solves the tangle puzzle the way a player does: it reads the board's pieces (the puzzle
// controller's moveList, as many as the solution test compares) and its slots (the objects
// named with "Cube" beside the pieces), and taps a piece, then the slot it belongs in, at
// the screen points where the player's camera shows them, until the puzzle is solved.
// Piece i belongs in the slot with the i-th smallest x, so the pieces end in order; a piece
// is carried only to a free slot.
//
//     TangleSolver solver(puzzle, [&] { Frame(); }, [&](glm::vec3 p) { TapAt(p, &camera); });
//     ASSERT_TRUE(solver.Solve());
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "src/tangle/RopeGameController.h"

namespace TestSupport {

class TangleSolver {
public:
    TangleSolver(Game::RopeGameController& puzzle, std::function<void()> frame,
                 std::function<void(glm::vec3)> tap)
        : _puzzle(puzzle), _frame(std::move(frame)), _tap(std::move(tap)) {}

    // The pieces the solution test compares: 2, plus one for each of ropes 2 and 3 shown.
    std::vector<Engine::SceneObject*> Pieces() const {
        const auto& ropes = _puzzle.RopeList();
        std::size_t k = 2;
        for (std::size_t r : {std::size_t{2}, std::size_t{3}})
            if (r < ropes.size() && ropes[r] && ropes[r]->ActiveSelf()) ++k;
        std::vector<Engine::SceneObject*> pieces;
        for (std::size_t i = 0; i < k && i < _puzzle.MoveList().size(); ++i)
            pieces.push_back(_puzzle.MoveList()[i].TryGet());
        return pieces;
    }
    // The slots beside the pieces, left to right.
    std::vector<Engine::SceneObject*> Slots() const {
        std::vector<Engine::SceneObject*> slots;
        const auto pieces = Pieces();
        if (pieces.empty() || !pieces[0] || !pieces[0]->GetTransform().Parent()) return slots;
        for (Engine::Transform* t : pieces[0]->GetTransform().Parent()->Children())
            if (t->Owner().name.find("Cube") != std::string::npos && t->Owner().ActiveInHierarchy())
                slots.push_back(&t->Owner());
        std::sort(slots.begin(), slots.end(), [](auto* a, auto* b) {
            return a->GetTransform().Position().x < b->GetTransform().Position().x;
        });
        return slots;
    }
    bool Solved() const {
        const auto pieces = Pieces();
        for (std::size_t i = 1; i < pieces.size(); ++i)
            if (X(pieces[i - 1]) > X(pieces[i])) return false;
        return true;
    }

    // Carries pieces until the puzzle reports a solution (it locks its taps for a while);
    // false when it cannot (a missing piece or slot, or a move that never ends). A piece is
    // only carried to a slot no other piece stands on, so no two pieces ever overlap.
    bool Solve() {
        const auto pieces = Pieces();
        const auto slots = Slots();
        if (pieces.empty() || slots.size() < pieces.size()) return false;
        for (auto* p : pieces)
            if (!p) return false;
        if (!WaitFor([&] { return _puzzle.IsEnabled() && !_puzzle.IsDisableButton(); }))
            return false;
        for (std::size_t carries = 0; carries < 2 * pieces.size(); ++carries) {
            const int i = NextPiece(pieces, slots);
            if (i < 0) return false;
            if (!WaitFor([&] { return !_puzzle.IsMoveWaiting(); })) return false;
            Tap(*pieces[i]);  // lift
            if (!WaitFor([&] { return !_puzzle.IsMoveWaiting(); }) || !_puzzle.IsSelected())
                return false;
            Tap(*slots[i]);  // carry, then the drop, which tests the solution
            if (!WaitFor([&] { return !_puzzle.IsMoveWaiting(); })) return false;
            if (_puzzle.IsDisableButton()) return true;
        }
        return false;
    }
    // Taps made so far.
    int Taps() const { return _taps; }

private:
    static float X(const Engine::SceneObject* o) { return o->GetTransform().Position().x; }
    static bool Same(float a, float b) { return std::abs(a - b) < 1e-3f; }
    // A piece away from its slot whose slot is free; -1 when there is none.
    static int NextPiece(const std::vector<Engine::SceneObject*>& pieces,
                         const std::vector<Engine::SceneObject*>& slots) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (Same(X(pieces[i]), X(slots[i]))) continue;
            bool taken = false;
            for (std::size_t j = 0; j < pieces.size(); ++j)
                taken = taken || (j != i && Same(X(pieces[j]), X(slots[i])));
            if (!taken) return static_cast<int>(i);
        }
        return -1;
    }
    void Tap(const Engine::SceneObject& o) {
        ++_taps;
        _tap(o.GetTransform().Position());
    }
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
