/*
 * Plays by reading the running world and queueing pointer events, one stage per frame. Present
 * either carries on a drag under way or takes a fresh Look, through LookAtResult or LookAtBoard,
 * and acts on it only when two gates have passed: _readyAt in game time and _quietUntil in frames.
 * Nothing is planned ahead; the links to the board and the result screen, the last sight and the
 * button's last position are what one look leaves for the next.
 */
#include "src/tools/RaceBot.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "src/game/GameData.h"
#include "src/tangle/BoardController.h"
#include "src/tools/TangleSolver.h"
#include "src/ui/ResultController.h"

namespace Game {
namespace {

// The first T in the loaded scenes, active or not (the board is inactive while hidden).
template <class T>
T* FindIncludingInactive(Engine::World& world) {
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (Engine::Transform* root : scene->Roots())
            if (T* found = root->Owner().GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The far edges are outside: on a screen 1920 wide, x = 1919.5 passes and 1920 does not.
bool OnScreen(glm::vec2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(Engine::Screen::Width()) &&
           p.y < static_cast<float>(Engine::Screen::Height());
}

}  // namespace

RaceBot::RaceBot(float tapDelay, bool drag) : _tapDelay(tapDelay), _isDragMode(drag) {
    // The negated comparison also refuses NaN, which compares false with everything; isfinite then
    // refuses infinity, which passes the first test.
    if (!(tapDelay >= 0.0f) || !std::isfinite(tapDelay))
        throw std::invalid_argument("the bot's tap delay must be 0 seconds or more, not " +
                                    std::to_string(tapDelay));
}

void RaceBot::Present() {
    // A drag owns the pointer until its release, so no look is taken and no tap can fall between
    // its events.
    if (_drag) {
        ContinueDrag();
        return;
    }
    const Look look = LookAtScreen();
    const std::uint64_t frame = Engine::Time::FrameCount();
    const double now = Engine::Time::GameTime();
    // Losing sight counts as a change too. With a delay of 0.4, a tap at 10.0 allows the next at
    // 10.4, but a result screen first seen at 10.3 moves that to 10.7.
    if (look.sight != _sight) {
        _sight = look.sight;
        _readyAt = std::max(_readyAt, now + _tapDelay);  // a moment to see what came
    }
    // The tiny margin lets a time that misses _readyAt by rounding alone count as reached.
    if (frame < _quietUntil || now + 1e-9 < _readyAt || !look.tap) return;
    if (_isDragMode && look.isLift) {
        StartDrag(*look.tap);
        return;
    }
    Engine::Input::QueueTap(*look.tap);
    ++_taps;
    _readyAt = now + _tapDelay;
    // With a delay of 0 this is the only spacing left: a tap queued in frame 100 holds back the
    // next until frame 102.
    _quietUntil = frame + 2;  // pressed in the next frame, released in the one after
}

RaceBot::Look RaceBot::LookAtScreen() {
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return {};
    if (GameData::GameState == GameData::StateRaceLive &&
        GameData::GameSubState == GameData::SubStatePlayerGoal)
        return LookAtResult();
    // Forgotten whenever the result is not showing, so the next result screen must prove its
    // button still from the start.
    _lastButton.reset();
    if (!_board) _board = FindIncludingInactive<BoardController>(*world);
    BoardController* board = _board.TryGet();
    // A hidden or departing board reads as Nothing, which makes the next board a new sight with
    // its own delay.
    if (board && board->Owner().ActiveInHierarchy() && !board->IsSlidingOut())
        return LookAtBoard(*board);
    return {};
}

// The sight is Board even when there is nothing to tap, so a pause in the puzzle does not restart
// the delay. With no piece selected, the tap is a lift.
RaceBot::Look RaceBot::LookAtBoard(BoardController& board) {
    Look look{Sight::Board, std::nullopt};
    const RopeGameController* puzzle = board.RopeGame();
    if (!puzzle) return look;
    const TangleSolver solver(*puzzle);
    if (const Engine::SceneObject* target = solver.NextTap()) {
        look.tap = solver.ScreenPoint(*target);
        look.isLift = !puzzle->IsSelected();
    }
    return look;
}

// --- dragging -------------------------------------------------------------------------------

void RaceBot::StartDrag(glm::vec2 at) {
    Engine::Input::Queue({Engine::PointerEvent::Kind::Press, at});
    // An empty `to` marks the waiting stage; ContinueDrag fills it once and then only moves and
    // releases.
    _drag = Drag{.from = at, .at = at, .to = std::nullopt, .step = 0};
    ++_taps;
}

// One pointer event a frame: hold until the piece is up, then move to the slot the solver
// names, then let go there (or where it stands, when the board asks for no carry).
void RaceBot::ContinueDrag() {
    Drag& d = *_drag;
    if (!d.to) {
        BoardController* board = _board.TryGet();
        const RopeGameController* puzzle = board ? board->RopeGame() : nullptr;
        const bool shown = board && board->Owner().ActiveInHierarchy() && !board->IsSlidingOut();
        if (shown && puzzle && puzzle->IsMoveWaiting()) return;  // still lifting
        const Engine::SceneObject* target = nullptr;
        if (shown && puzzle && puzzle->IsSelected()) {
            const TangleSolver solver(*puzzle);
            target = solver.NextTap();
            // The solver naming the held piece itself means a put back, which is no carry: the
            // pointer lets go where it pressed.
            if (target == puzzle->SelectedObject()) target = nullptr;
            if (target) d.to = solver.ScreenPoint(*target);
        }
        if (!d.to) d.to = d.at;  // nothing to carry to: a plain release
    }
    const glm::vec2 to = *d.to;
    if (d.step < DragFrames && to != d.from) {
        ++d.step;
        // Each point is worked out from the start, so rounding does not add up. From x = 100 to
        // 400 in 6 steps the moves go to 150, 200 and so on up to 400, and the release follows a
        // frame later.
        d.at = d.from + (to - d.from) * (static_cast<float>(d.step) / DragFrames);
        Engine::Input::Queue({Engine::PointerEvent::Kind::Move, d.at});
        return;
    }
    Engine::Input::Queue({Engine::PointerEvent::Kind::Release, to});
    if (to != d.from) ++_drags;
    _drag.reset();
    _readyAt = Engine::Time::GameTime() + _tapDelay;
    // One frame is enough here, where a tap needs two, because only the release is still to be
    // seen.
    _quietUntil = Engine::Time::FrameCount() + 1;
}

RaceBot::Look RaceBot::LookAtResult() {
    Look look{Sight::Result, std::nullopt};
    if (!_result) _result = FindIncludingInactive<ResultController>(Engine::World::Current());
    const ResultController* result = _result.TryGet();
    const Engine::Button* button =
        result ? result->Owner().GetComponentInChildren<Engine::Button>() : nullptr;
    if (!button || !button->CanBeUsed()) {
        _lastButton.reset();
        return look;
    }
    // A screen-space canvas places its world in screen pixels.
    const glm::vec3 p = button->Owner().GetTransform().Position();
    const glm::vec2 at{p.x, p.y};
    // The positions must match exactly in two looks running, so a button still sliding in is not
    // tapped.
    const bool still = _lastButton && *_lastButton == at;
    _lastButton = at;
    if (still && OnScreen(at)) look.tap = at;
    return look;
}

}  // namespace Game
