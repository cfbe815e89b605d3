/*
 * Builds one line of JSON from the race's state and money after each late update, and passes it to
 * a callback only when the text differs from the last one passed.
 */
#include "src/tools/BrowserRaceReport.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/PreferenceStore.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"

namespace Game {

BrowserRaceReport::BrowserRaceReport(Publish publish) : _publish(std::move(publish)) {}

std::string BrowserRaceReport::Line() {
    // Searched for again while the link is empty, so a controller that appears later is still
    // found.
    if (!_money) _money = Engine::FindObjectOfType<MoneyController>();
    const MoneyController* money = _money.TryGet();
    const int stored =
        Engine::Prefs::IsOpen() ? Engine::Prefs::GetInt(MoneyController::MoneyKey) : 0;
    return fmt::format(
        R"({{"gameState":{},"subState":{},"raceRank":{},"money":{},"storedMoney":{}}})",
        GameData::GameState, GameData::GameSubState, GameData::RaceRank, money ? money->money : -1,
        stored);
}

void BrowserRaceReport::AfterLateUpdate() {
    std::string json = Line();
    // _last starts empty and a line never is, so the first call always publishes.
    if (json == _last) return;
    _last = std::move(json);
    _publish(_last);
}

}  // namespace Game
