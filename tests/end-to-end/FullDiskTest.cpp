// The bot plays on while the disk is full: each race ends once and is paid once, the balance
// stays in memory and on screen with a line saying it is not saved, the file keeps the last
// balance saved, and the first payout once the disk has room saves them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "end-to-end/BotRace.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "src/game/MoneyController.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

namespace {

using Engine::Prefs;
using TestSupport::ReadBytes;

class FullDiskRace : public TestSupport::BotRaceFixture {
protected:
    bool Confirmed(int races) {
        return PlayUntil([&] { return watch.Confirmed() >= races; }, 120.0 * races);
    }
    std::string Balance() { return Get<Engine::TextLabel>("Canvas/Money/txtNumMoney").GetText(); }
    // The balance shown counts up to a payout: plays on until it stands at what was earned.
    std::string CountedBalance() {
        PlayUntil([&] { return Balance() == std::to_string(watch.Expected()); }, 5.0);
        return Balance();
    }
    bool NotSavedShown() { return At("Canvas/Money/NotSaved").ActiveInHierarchy(); }
};

TEST_F(FullDiskRace, EachRaceIsPaidOnceAndTheNextSaveCarriesTheBalance) {
    SetBotPlaying(true);
    ASSERT_TRUE(Confirmed(1)) << watch.State();
    const std::string saved = ReadBytes(PrefsFile());
    ASSERT_EQ(Engine::PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey),
              watch.Expected());
    EXPECT_FALSE(NotSavedShown());
    bool played = false, shown = false;
    std::string balance, bytes;
    {
        // Looked at here, judged after: failures printed to a file would not get through.
        TestSupport::FullDisk full;
        played = Confirmed(3);
        balance = CountedBalance();
        shown = NotSavedShown();
        bytes = ReadBytes(PrefsFile());
    }
    ASSERT_TRUE(played) << watch.State() << ", balance "
                        << Prefs::GetInt(Game::MoneyController::MoneyKey) << " of "
                        << watch.Expected() << " earned";
    EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), watch.Expected())
        << "paid, in memory";
    EXPECT_EQ(balance, std::to_string(watch.Expected()));
    EXPECT_TRUE(shown) << "the line under the balance";
    EXPECT_EQ(bytes, saved) << "the file keeps the last balance saved";
    EXPECT_EQ(watch.Armed(), 3) << "every race ended once; the next one began";
    ASSERT_TRUE(Confirmed(4)) << watch.State();
    EXPECT_EQ(Engine::PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey),
              watch.Expected());
    EXPECT_EQ(CountedBalance(), std::to_string(watch.Expected()));
    EXPECT_FALSE(NotSavedShown());
    for (const auto& fault : watch.Faults()) ADD_FAILURE() << fault;
    const std::string complaints = Complaints();
    EXPECT_EQ(std::count(complaints.begin(), complaints.end(), '\n'), 1)
        << "one message for the whole full disk:\n"
        << complaints;
    EXPECT_NE(
        complaints.find("could not be saved: cannot save preferences to " + PrefsFile().string()),
        std::string::npos)
        << complaints;
}

}  // namespace
