// A race whose scene leaves one link unset: the fault is reported with the object's path, the
// field and what it should link to, only the operation that meets it skips, and the rest of
// the race goes on to every other runner's arrival.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/ui/ResultController.h"
#include "src/ui/UiController.h"
#include "support/HudRace.h"

using Game::GameData;

namespace {

class SceneLinksTest : public TestSupport::HudRaceFixture {
public:
    using HudRaceFixture::Get;
    using HudRaceFixture::Hud;
};

struct UnsetLinkCase {
    const char* name;
    std::function<void(SceneLinksTest&)> unset;
    const char* message;
    int arrivals;  // ranked arrivals once the race is over (a runner without its HUD counts)
};
void PrintTo(const UnsetLinkCase& c, std::ostream* os) {
    *os << c.name;
}

// The kinds of use: an entry a frame step skips, a link an operation requires, an entry of a
// list of links.
const UnsetLinkCase UnsetLinkCases[] = {
    {"AGaugePin", [](SceneLinksTest& t) { t.Hud().rectPin03 = nullptr; },
     "'Canvas', Game.UiController.rectPin03: the link to Engine.UiRect is not set", 5},
    {"ARunnersHud",
     [](SceneLinksTest& t) { t.Get<Game::CharacterMoveController>("Runner0").ctlUi = nullptr; },
     "'Runner0', Game.CharacterMoveController.ctlUi: the link to Game.UiController is not set", 5},
    {"AResultRow",
     [](SceneLinksTest& t) {
         t.Get<Game::ResultController>("Canvas/Result").ctlResultRankParts[1] = nullptr;
     },
     "'Canvas/Result', Game.ResultController.ctlResultRankParts[1]: the link to "
     "Game.ResultRankPartsController is not set",
     5},
};

class UnsetLinkTest : public SceneLinksTest, public testing::WithParamInterface<UnsetLinkCase> {};

TEST_P(UnsetLinkTest, IsReportedWithPathAndFieldAndTheRaceGoesOn) {
    TestSupport::RaceScene s;
    for (int i = 0; i < 5; ++i) s.Runner("Runner" + std::to_string(i), -6.0f + 3 * i, 0, i, false);
    s.Goal(8, 12);
    LoadText(s.Text());
    GetParam().unset(*this);
    TestSupport::LogCapture log;
    Frame();
    GameData::GameState = GameData::StateRaceLive;
    GameData::GameSubState = GameData::SubStateReady;
    FramesUntil([] { return GameData::RaceRank == GetParam().arrivals; }, 30 * 20);
    Frames(30);  // and no other arrival comes
    EXPECT_EQ(GameData::RaceRank, GetParam().arrivals);
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.message.find(GetParam().message) != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1) << "reported once, with the object, the field and its target";
}
INSTANTIATE_TEST_SUITE_P(Kinds, UnsetLinkTest, testing::ValuesIn(UnsetLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
