// The race's ceremonies on the content's HUD template: the payout counted up with flying
// coins, a sound per row, the button's pressed look and click, the countdown's beeps.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/game/GameData.h"
#include "src/ui/AudioManager.h"
#include "src/ui/ButtonPress.h"
#include "src/ui/MoneyCountUp.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/ui/UiController.h"
#include "support/HudRace.h"
#include "support/LogCapture.h"

using namespace Engine;
using Game::GameData;
using Game::UiController;

namespace {

// Drives the race's HUD scene frame by frame and reads the ceremonies back from what they leave
// behind: label text, active flags of objects and the state of the audio sources. Each test calls
// LoadRace first, because the helpers look objects up by their path in the loaded canvas.
class CeremonyTest : public TestSupport::HudRaceFixture {
protected:
    std::string Money() { return Get<TextLabel>("Canvas/Money/txtNumMoney").GetText(); }
    // Adds up the own active flags of Coin0 to Coin7, each counting as 0 or 1. A coin therefore
    // counts as flying while its object is switched on; the bound of 8 has to match the coins in
    // the template.
    int FlyingCoins() {
        int n = 0;
        for (int i = 0; i < 8; ++i) n += At("Canvas/Coins/Coin" + std::to_string(i)).ActiveSelf();
        return n;
    }
    // Effect sources that have been given this clip (each play takes an idle source).
    int Played(std::string_view clip) {
        // Counts sources that are playing now, not plays since the start: a finished sound drops
        // out, and two overlapping plays of one clip count as 2. Exact counts are therefore read
        // right after the trigger.
        int n = 0;
        for (auto* s : Game::AudioManager::Instance()->Owner().GetComponents<AudioSource>())
            if (s->clip && s->clip->Name() == clip && s->IsPlaying()) ++n;
        return n;
    }
    // Queues the event at the object's position and runs one frame so that the input is consumed,
    // which lets callers check the effect as soon as this returns.
    void PointerAt(PointerEvent::Kind kind, const std::string& path) {
        const glm::vec3 p = At(path).GetTransform().Position();
        Input::Queue({kind, {p.x, p.y}});
        Frame();
    }
};

TEST_F(CeremonyTest, ARiseOfTheBalanceIsCountedUpAsTheCoinsLand) {
    LoadRace();
    Hud().SetMoney(100);
    EXPECT_EQ(Money(), "100") << "the first balance shows at once";
    Hud().SetMoney(400);
    EXPECT_EQ(Money(), "100") << "the count starts from the balance shown";

    std::set<int> shown;
    int last = 100, mostCoins = 0, coinSounds = 0;
    // The limit of 60 frames keeps a count that never ends from hanging the test; the checks after
    // the loop then see an unfinished balance.
    for (int i = 0; i < 60 && Get<Game::MoneyCountUp>("Canvas/Money").IsPlaying(); ++i) {
        Frame();
        const int value = std::stoi(Money());
        EXPECT_GE(value, last) << "never down";
        last = value;
        shown.insert(value);
        // Coins and chimes come and go between frames, so the highest number seen is kept rather
        // than the last one.
        mostCoins = std::max(mostCoins, FlyingCoins());
        coinSounds = std::max(coinSounds, Played("coin"));
    }
    EXPECT_EQ(Money(), "400");
    // The set holds each value once, so frames that repeat a balance add nothing: 100, 100, 160
    // would count as two steps.
    EXPECT_GE(shown.size(), 5u) << "climbs, does not jump";
    EXPECT_GE(mostCoins, 3) << "coins in flight together";
    EXPECT_GE(coinSounds, 2) << "a chime per landing";
    EXPECT_EQ(FlyingCoins(), 0) << "every coin has landed";
    EXPECT_EQ(At("Canvas/Money/Coin").GetTransform().LocalScale(), glm::vec3(1.0f))
        << "the pill's coin back to its size";

    Hud().SetMoney(50);
    EXPECT_EQ(Money(), "50") << "anything but a rise shows at once";
}

TEST_F(CeremonyTest, ABalanceShownDuringACountEndsItThere) {
    LoadRace();
    Hud().SetMoney(0);
    Hud().SetMoney(300);
    // Ten frames bring the count into its middle; the assertion below makes sure that the second
    // SetMoney(300) really interrupts coins in flight.
    Frames(10);
    ASSERT_GT(FlyingCoins(), 0);
    Hud().SetMoney(300);  // the same balance again, as a reset between races shows it
    EXPECT_EQ(Money(), "300");
    EXPECT_EQ(FlyingCoins(), 0);
    Frames(30);
    EXPECT_EQ(Money(), "300") << "no count left running";
}

TEST_F(CeremonyTest, ARowSoundsOnceAsItComesIn) {
    LoadRace();
    auto& row = Get<Game::ResultRankPartsController>("Canvas/Result/Panel/Rows/Row1");
    row.StartAnimation();
    row.StartAnimation();  // entered already: no second sound
    EXPECT_EQ(Played("result_row"), 1);
    // Resetting the row lets it enter again. No frame runs in this test, so the first sound is
    // still playing and the total becomes 2.
    row.InitAnimator();
    row.StartAnimation();
    EXPECT_EQ(Played("result_row"), 2) << "the next race's entrance sounds again";
}

TEST_F(CeremonyTest, TheButtonSinksWhileHeldAndClicksOnlyWhenItCanBeUsed) {
    LoadRace();
    At("Canvas/Fade").SetActive(false);  // the screen as it stands once faded in
    At("Canvas/Result/Panel").GetComponent<UiRect>()->SetAnchoredPosition({0, 0});
    const std::string button = "Canvas/Result/Panel/Button";
    UiRect& face = Get<UiRect>(button + "/Face");
    const glm::vec2 rest = face.AnchoredPosition();
    // Read from the component, so the expected offset follows whatever depth the content sets.
    const float depth = Get<Game::ButtonPress>(button).pressDepth;

    PointerAt(PointerEvent::Kind::Press, button);
    EXPECT_FLOAT_EQ(face.AnchoredPosition().y, rest.y - depth) << "sunk onto its base";
    EXPECT_EQ(Played("button_click"), 1);
    PointerAt(PointerEvent::Kind::Release, button);
    EXPECT_EQ(face.AnchoredPosition(), rest);

    // Played counts sources still sounding, so without this wait the first click could be mistaken
    // for one from the locked button.
    Frames(10);  // the click has played out
    Get<Button>(button).SetClickable(false);
    PointerAt(PointerEvent::Kind::Press, button);
    EXPECT_EQ(face.AnchoredPosition(), rest) << "a button that cannot be used does not sink";
    EXPECT_EQ(Played("button_click"), 0) << "nor click";
}

TEST_F(CeremonyTest, TheCountdownBeepsThreeTimesThenSaysGo) {
    LoadRace();
    GameData::ArmRace();
    std::vector<std::string> heard;
    // Sources whose current sound is already in the heard list. A beep lasts several frames, and
    // this keeps it from being noted in each of them.
    std::set<const AudioSource*> counted;
    FramesUntil(
        [&] {
            // The insert succeeds only for a source not yet noted, so each play is recorded once
            // and in order. The sounds are read before the state is tested, so one that starts in
            // the frame the race begins is still caught.
            for (auto* s : Game::AudioManager::Instance()->Owner().GetComponents<AudioSource>())
                if (s->clip && s->IsPlaying() && s->clip->Name().rfind("count_", 0) == 0 &&
                    counted.insert(s).second)
                    heard.push_back(s->clip->Name());
            // A source that has fallen silent is forgotten, so that the next beep counts again
            // even if it takes the same source.
            for (auto* s : Game::AudioManager::Instance()->Owner().GetComponents<AudioSource>())
                if (!s->IsPlaying()) counted.erase(s);
            return GameData::GameSubState == GameData::SubStateRacing;
        },
        200);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"count_beep", "count_beep", "count_beep", "count_go"}));
}

TEST_F(CeremonyTest, AClipMissingFromTheListIsReportedAndTheResultScreenStillOpens) {
    LoadRace();
    TestSupport::LogCapture log;
    // Names a clip that the list does not hold. The screen's animator must still be enabled
    // afterwards, so a failed sound may not cut the opening short.
    Hud().resultSe = "no_such_fanfare";
    Hud().StartAnimationMain();
    EXPECT_TRUE(At("Canvas/Result").GetComponent<Animator>()->IsEnabled());
    EXPECT_TRUE(log.Contains("sound no_such_fanfare"));
}

}  // namespace
