// The race teaches its puzzle: every board shows the hint while it stands in front of the
// camera, and a fresh preference file brings the hand on the first board only, until the
// first carry, never again in that race, the next or a later launch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/io/PreferenceStore.h"
#include "src/game/GameData.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleHint.h"
#include "src/tools/RaceBot.h"
#include "support/RaceFixture.h"

using Game::GameData;
using Game::PuzzleHint;

namespace {

class PuzzleHintTest : public TestSupport::RaceFixture {
protected:
    ~PuzzleHintTest() override {
        if (bot) loop.RemoveSystem(*bot);
    }
    // What the hint showed on each board the player reached, race by race.
    struct Board {
        bool hint = false;
        bool hand = false;
        bool handAfterACarry = false;
        bool pointedAtAPiece = false;  // a piece to lift
        bool pointedAtASlot = false;   // and a slot to carry it to
    };
    // Lets the bot play until the player has reached `boards` boards over all races.
    std::vector<Board> Play(int boards) {
        LoadContent("scenes/main.json");
        hint = Engine::World::Current().FindObjectOfType<PuzzleHint>();
        EXPECT_NE(hint, nullptr);
        bot = std::make_unique<Game::RaceBot>(0.4f);
        loop.AddSystem(*bot);
        std::vector<Board> seen;
        int count = 0;
        bool carried = false;
        auto* puzzle = Engine::World::Current().FindObjectOfType<Game::RopeGameController>();
        const int listener = puzzle->AddListener([&](const Game::PuzzleEvent& e) {
            if (e.move == Game::PuzzleMove::Drop) carried = true;
        });
        for (int frame = 0; frame < 30 * 200 && hint; ++frame) {
            Frame();
            const int now = GameData::TangleStartState[GameData::PlayerNo];
            if (now != count && now >= 1 && now <= 5) {  // 6 is the goal
                if (static_cast<int>(seen.size()) == boards) break;
                seen.emplace_back();
                carried = false;
            }
            count = now;
            if (seen.empty()) continue;
            Board& b = seen.back();
            b.hint = b.hint || hint->IsHintShown();
            b.hand = b.hand || hint->IsHandShown();
            b.handAfterACarry = b.handAfterACarry || (carried && hint->IsHandShown());
            if (const Engine::SceneObject* t = hint->IsHandShown() ? hint->HandTarget() : nullptr) {
                b.pointedAtAPiece = b.pointedAtAPiece || t->name.find("Button") == 0;
                b.pointedAtASlot = b.pointedAtASlot || t->name.find("Cube") == 0;
            }
        }
        puzzle->RemoveListener(listener);
        return seen;
    }

    PuzzleHint* hint = nullptr;
    std::unique_ptr<Game::RaceBot> bot;
};

TEST_F(PuzzleHintTest, AFreshPlayerSeesTheHandOnTheFirstBoardOnlyUntilTheFirstCarry) {
    ASSERT_FALSE(Engine::Prefs::HasKey("PuzzleHandShown"));
    const std::vector<Board> boards = Play(6);  // a race of five, and the next race's first
    ASSERT_EQ(boards.size(), 6u);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        EXPECT_TRUE(boards[i].hint) << "board " << i + 1;
        EXPECT_EQ(boards[i].hand, i == 0) << "board " << i + 1;
        EXPECT_FALSE(boards[i].handAfterACarry) << "board " << i + 1;
    }
    EXPECT_TRUE(boards[0].pointedAtAPiece);
    EXPECT_TRUE(boards[0].pointedAtASlot);
    EXPECT_EQ(Engine::Prefs::GetInt("PuzzleHandShown"), 1) << "remembered";
    EXPECT_TRUE(Engine::PreferenceStore(PrefsFile()).HasKey("PuzzleHandShown")) << "saved";
}

TEST_F(PuzzleHintTest, APlayerWhoHasCarriedBeforeSeesNoHand) {
    Engine::Prefs::SetInt("PuzzleHandShown", 1);
    const std::vector<Board> boards = Play(1);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_TRUE(boards[0].hint);
    EXPECT_FALSE(boards[0].hand);
}

}  // namespace
