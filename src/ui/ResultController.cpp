/*
 * Fills the result screen's rows, brings them in one by one and pays the player when the button is
 * tapped. SetRankParts fills a row and, for the player, fixes the payout; EnterRows then walks the
 * filled rows on a timer, while a row filled after the player's finish gets an EnterLateRow task
 * that waits for that walk to end. The flag isResultAnimation is what the two kinds of task share.
 * Their handles are kept so that InitAnimator can stop them before the next race.
 */
#include "src/ui/ResultController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/game/GameMainController.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

int ResultController::Payout(int rank) {
    // Indexed by zero-based rank: rank 0 gives 300 and rank 4 gives 5. Rank 5 or -1 lies outside
    // and gives -1, which SetRankParts tells apart from a real payout by its sign.
    static constexpr int table[] = {300, 100, 50, 10, 5};
    return rank >= 0 && rank < static_cast<int>(std::size(table)) ? table[rank] : -1;
}

ResultRankPartsController* ResultController::Row(int rank, const char* use) {
    // The check comes before the cast to size_t, where a negative rank would turn into a huge
    // index. The result may be null, so callers test it; `use` only words the error message.
    if (rank < 0 || rank >= static_cast<int>(ctlResultRankParts.size())) {
        Fwk::Utility::ReportValue(
            *this, &ResultController::ctlResultRankParts,
            fmt::format("{} rank {}, but the list holds rows 0..{}; refused", use, rank,
                        static_cast<int>(ctlResultRankParts.size()) - 1));
        return nullptr;
    }
    return Fwk::Utility::ReportItem(ctlResultRankParts[static_cast<std::size_t>(rank)], *this,
                                    "ctlResultRankParts", static_cast<std::size_t>(rank));
}

void ResultController::InitAnimator() {
    // A finished race's rows still waiting to enter would come in during the next one.
    _rowsTask.Stop();
    for (Engine::TaskHandle& h : _lateRowTasks) h.Stop();
    _lateRowTasks.clear();
    // A sequence stopped midway does not reach its own last line, which clears this flag, so it is
    // cleared here. Left set, a late row would wait for a sequence that no longer runs.
    isResultAnimation = false;

    Engine::Animator& screen = Require(*this, &ResultController::animatorUiResult);
    screen.SetEnabled(false);
    screen.ResetToDefault();
    for (std::size_t i = 0; i < ctlResultRankParts.size(); ++i)
        if (auto* row = Fwk::Utility::Report(*this, &ResultController::ctlResultRankParts, i))
            row->InitAnimator();
}

void ResultController::StartAnimationMain() {
    Require(*this, &ResultController::animatorUiResult).SetEnabled(true);
    for (std::size_t i = 0; i < ctlResultRankParts.size(); ++i)
        if (auto* row = Fwk::Utility::Report(*this, &ResultController::ctlResultRankParts, i))
            row->InitAnimator();
}

void ResultController::StartAnimationParts() {
    _rowsTask = StartTask(EnterRows());
}

Engine::Task ResultController::EnterRows() {
    isResultAnimation = true;
    // The wait comes before each row: with rankNum 2 the rows enter at 0.5, 1.0 and 1.5 s. If rank
    // 3 is filled before the test that follows row 2, it joins at 2.0 s. A missing row still uses
    // up its interval.
    for (int i = 0; i <= rankNum; ++i) {  // rankNum read afresh: arrivals join the sequence
        co_await Engine::WaitSeconds{RowInterval};
        if (ResultRankPartsController* row = Row(i, "the entrance sequence reached"))
            row->StartAnimation();
    }
    isResultAnimation = false;
}

void ResultController::SetRankParts(int rank, int lineColor, const std::string& playerName) {
    ResultRankPartsController* row = Row(rank, "a runner arrived at");
    if (!row) return;
    row->SetPartsData(lineColor, playerName);
    rankNum = rank;
    if (lineColor == GameData::PlayerNo) {
        // A payout of -1 leaves the amount as it is, and the label then shows that amount.
        if (const int payout = Payout(rank); payout >= 0) moneyNum = payout;
        Require(*this, &ResultController::txtNumMoney).SetText(fmt::format("{0}", moneyNum));
    } else if (GameData::GameSubState == GameData::SubStatePlayerGoal) {
        // Handles of rows that have already entered are dropped here, so the list holds just the
        // pending ones.
        std::erase_if(_lateRowTasks, [](const Engine::TaskHandle& h) { return !h.IsRunning(); });
        // EnterRows may reach this row as well, since rankNum was just raised to it. The row's
        // StartAnimation ignores the second start.
        _lateRowTasks.push_back(StartTask(EnterLateRow(rank)));
    }
}

Engine::Task ResultController::EnterLateRow(int rank) {
    while (isResultAnimation) co_await Engine::WaitFrame();
    if (ResultRankPartsController* row = Row(rank, "a late row has")) row->StartAnimation();
}

void ResultController::OnClickButton() {
    if (isDisableFlg) return;
    // Locked before paying, so a second tap within ButtonLock seconds returns above and does not
    // pay again.
    isDisableFlg = true;
    StartTask(ReArmButton());
    PayOut();
    GameData::ConfirmResult();
    Require(*this, &ResultController::ctlGameMain).FadeOut();
}

int ResultController::PayOut() {
    GameMainController& main = Require(*this, &ResultController::ctlGameMain);
    Engine::Trace::Write("payout", {{"money", moneyNum}});
    return main.UpdateMoney(moneyNum);
}

Engine::Task ResultController::ReArmButton() {
    co_await Engine::WaitSeconds{ButtonLock};
    isDisableFlg = false;
}

// --- registration --------------------------------------------------------------------------------

void ResultController::Register(Engine::TypeRegistry& r) {
    r.Register<ResultController>("Game.ResultController")
        .Field("animatorUiResult", &ResultController::animatorUiResult)
        .Field("txtNumMoney", &ResultController::txtNumMoney)
        .Field("ctlResultRankParts", &ResultController::ctlResultRankParts, 0,
               Engine::Limits::ListFieldEntries)
        .Field("ctlGameMain", &ResultController::ctlGameMain)
        .Operation("OnClickButton", &ResultController::OnClickButton)
        .Operation("InitAnimator", &ResultController::InitAnimator)
        .Operation("StartAnimationMain", &ResultController::StartAnimationMain)
        .Operation("StartAnimationParts", &ResultController::StartAnimationParts);
}

}  // namespace Game
