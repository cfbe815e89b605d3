/*
 * Turns trigger events into running, stopping and waiting for one runner. Entering a volume other
 * than the goal line clears the speed, reports progress to GameData and branches by runner kind;
 * at a board it also starts a frame task that later enables the board's animator. Leaving the
 * board's volume starts the run again, so the task itself never touches the speed. Update only
 * applies the stored move amount, and Init must have found the animator before any animation can
 * show.
 */
#include "src/game/CharacterMoveController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/loop/Random.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/game/GameMainController.h"
#include "src/ui/UiController.h"
#include "src/util/SceneLinks.h"

namespace Game {
namespace {

// Volumes are recognised by these exact object names. Any other name counts as a board, so
// renaming the goal in the scene would make runners wait there.
constexpr std::string_view GoalLineName = "GoalLine";
constexpr std::string_view GoalName = "Goal";

}  // namespace

void CharacterMoveController::Init() {
    _animePlayer = GetComponentInChildren<Engine::Animator>();
    // Forgotten so that the first obstacle of the next race counts even if it was also the last
    // one reached.
    _hitObjParentName.clear();
    Engine::Transform& t = GetTransform();
    t.SetPosition(initPosition);
    t.SetEulerAngles(glm::vec3(0.0f));
    SetNoneAnimation();
    // Whichever waits are running (a CPU's, the player's for the puzzle or its 2 s after it):
    // left running, one would open a board of the next race.
    StopAllTasks();
}

void CharacterMoveController::Update() {
    // The state must match exactly, but the sub-state is only a lower bound, so runners keep
    // moving in sub-states above SubStateRacing.
    if (GameData::GameState != GameData::StateRaceLive ||
        GameData::GameSubState < GameData::SubStateRacing)
        return;
    Engine::Transform& t = GetTransform();
    // The amount is in the runner's own axes and is turned to its heading first. It is not scaled
    // by elapsed time: at 30 frames a second, 0.5 per frame makes 15 units a second.
    t.Translate(t.TransformDirection(_playerMoveAmount));
}

void CharacterMoveController::SetAnimator(int no) {
    Engine::Animator* animator = Fwk::Utility::Report(_animePlayer, *this, "_animePlayer");
    if (!animator) return;  // a runner without animation still runs and stops
    // Numbers start at 1 and indexes at 0: 7 raises index 6, "isWaving", and lowers the other
    // flags, while 0 matches no index and lowers them all.
    for (int i = 0; i < static_cast<int>(std::size(AnimatorFlags)); ++i)
        animator->SetBool(AnimatorFlags[i], i + 1 == no);
}

void CharacterMoveController::SetWalkingAnimation() {
    SetAnimator(AnimationRunning);
    _playerMoveAmount = {0.0f, 0.0f, RunStep};
    Engine::Trace::Write("runner_run", {{"runner", playerNo}, {"at", GetTransform().Position()}});
}

void CharacterMoveController::SetNoneAnimation() {
    SetAnimator(AnimationNone);
    _playerMoveAmount = glm::vec3(0.0f);
}

void CharacterMoveController::OnTriggerEnter(Engine::Collider& other) {
    SetNoneAnimation(other.Owner());
}

void CharacterMoveController::SetNoneAnimation(Engine::SceneObject& obj) {
    if (obj.name == GoalLineName) {
        // The goal line is passed at full speed: neither animation nor move amount changes, and
        // only the player's runner puts up the goal text.
        if (isPlayer) Fwk::Utility::Require(*this, &CharacterMoveController::ctlUi).SetGoalText();
        return;
    }
    // The animation number also serves as the case code below: waving means the goal, none means a
    // board.
    const int animeNo = obj.name == GoalName ? AnimationWaving : AnimationNone;
    SetAnimator(animeNo);
    _playerMoveAmount = glm::vec3(0.0f);
    Engine::Trace::Write("runner_stop", {{"runner", playerNo},
                                         {"volume", std::string_view(obj.name)},
                                         {"at", GetTransform().Position()}});

    // The obstacle is known by its parent's name, so volumes under one parent count as one
    // obstacle.
    const Engine::Transform* parent = obj.GetTransform().Parent();
    if (!parent)
        throw Engine::MissingObjectError("'" + Owner().Path() + "' entered the volume '" +
                                         obj.Path() +
                                         "', which has no parent object to name its obstacle");
    // Only the last name is kept: entering volumes under parents A, A, B counts two obstacles.
    // Neighbouring obstacles therefore need different parent names. The goal's parent is counted
    // in the same way.
    if (parent->Owner().name != _hitObjParentName) {
        if (playerNo < 0 || playerNo >= GameData::RunnerCount)
            Fwk::Utility::RefuseValue(
                *this, &CharacterMoveController::playerNo,
                fmt::format("{} is outside 0..{}", playerNo, GameData::RunnerCount - 1));
        _hitObjParentName = parent->Owner().name;
        GameData::ReachObstacle(playerNo);
    }
    // Both are called, and each returns at once for the other kind of runner, so exactly one acts.
    PlayerProcess(animeNo, obj);
    CpuProcess(animeNo, obj);
}

void CharacterMoveController::PlayerProcess(int animeNo, Engine::SceneObject& obj) {
    if (!isPlayer) return;
    if (animeNo == AnimationWaving) {
        GameData::EnterSubState(GameData::SubStatePlayerGoal);
        // Player and CPU runners take their ranks from the same GameData call, so the order of
        // arrival is shared between them.
        const int rank = GameData::Arrive(playerNo);
        UiController& ui = Fwk::Utility::Require(*this, &CharacterMoveController::ctlUi);
        ui.SetResultRankParts(rank, playerNo, playerName);
        ui.StartAnimationMain();
    } else if (animeNo == AnimationNone) {
        Fwk::Utility::Require(*this, &CharacterMoveController::ctlGameMain).ShowTangleGame();
        GameData::AwaitSolution();
        StartTask(WaitTangleClear(obj));
    }
}

void CharacterMoveController::CpuProcess(int animeNo, Engine::SceneObject& obj) {
    if (isPlayer) return;
    if (animeNo == AnimationWaving) {
        const int rank = GameData::Arrive(playerNo);
        Fwk::Utility::Require(*this, &CharacterMoveController::ctlUi)
            .SetResultRankParts(rank, playerNo, playerName);
    } else if (animeNo == AnimationNone) {
        // Drawn anew at each board, so a CPU runner's waits differ from board to board.
        const float waitTime = Engine::Random::Range(CpuBoardWaitMin, CpuBoardWaitMax);
        Engine::Trace::Write("board_wait", {{"runner", playerNo}, {"seconds", waitTime}});
        _coroutine = StartTask(WaitBoardClear(waitTime, obj));
    }
}

// Polls the solved flag once a frame, then hands over to the timed wait. The volume is passed as a
// link because it may be destroyed while the task is suspended.
Engine::Task CharacterMoveController::WaitTangleClear(Engine::Link<Engine::SceneObject> obj) {
    while (!GameData::isTangleClearForPlayer) co_await Engine::WaitFrame();
    // The flag stays up for the main controller, which clears it in its next frame step.
    _coroutine = StartTask(WaitBoardClear(PlayerBoardWait, obj));
}

Engine::Task CharacterMoveController::WaitBoardClear(float waitTime,
                                                     Engine::Link<Engine::SceneObject> obj) {
    co_await Engine::WaitSeconds{waitTime};
    // Resolved only after the wait, since the volume may have gone in the meantime; a missing
    // volume and a missing animator get different error texts.
    Engine::SceneObject* volume = obj.TryGet();
    Engine::Animator* opening = volume ? volume->GetComponent<Engine::Animator>() : nullptr;
    if (!opening)
        throw Engine::MissingObjectError(
            "'" + Owner().Path() + "': the board volume " +
            (volume ? "'" + volume->Path() + "' has no animator to open it"
                    : std::string("it waited at is gone")));
    // Enabling the animator is all that happens here. The opening moves the volume off the runner,
    // and OnTriggerExit then starts the run.
    opening->SetEnabled(true);
    Engine::Trace::Write("board_open", {{"runner", playerNo}});
}

void CharacterMoveController::OnTriggerExit(Engine::Collider& other) {
    // Once the result is confirmed, leaving a volume must not set a runner running again, whatever
    // moved it out.
    if (GameData::GameState >= GameData::StateResultConfirmed) return;
    const std::string& name = other.Owner().name;
    // The goal line never stopped the runner, so there is nothing to resume, and a runner that has
    // reached the goal must stay there.
    if (name == GoalLineName || name == GoalName) return;
    SetWalkingAnimation();
}

// --- registration --------------------------------------------------------------------------------

void CharacterMoveController::Register(Engine::TypeRegistry& r) {
    using Move = CharacterMoveController;
    // SetNoneAnimation is overloaded; the cast selects the public form without an argument.
    r.Register<Move>("Game.CharacterMoveController")
        .Field("playerName", &Move::playerName)
        .Field("isPlayer", &Move::isPlayer)
        .Field("playerNo", &Move::playerNo)
        .Field("initPosition", &Move::initPosition)
        .Field("ctlGameMain", &Move::ctlGameMain)
        .Field("ctlUi", &Move::ctlUi)
        .Operation("Init", &Move::Init)
        .Operation("SetWalkingAnimation", &Move::SetWalkingAnimation)
        .Operation("SetNoneAnimation", static_cast<void (Move::*)()>(&Move::SetNoneAnimation));
}

}  // namespace Game
