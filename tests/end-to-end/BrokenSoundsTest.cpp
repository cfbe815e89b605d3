// Sounds never change the rules: the bot's race with every sound file of the content broken
// is the same race as with them, event for event (state codes, stops and runs, puzzle moves
// and solutions, arrivals, payouts, saves), and only the sound lines of the trace differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Split {
    std::vector<std::string> events, sounds;  // every other line; the sound lines
};

Split SplitTrace(const std::string& trace) {
    Split split;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        (line.find("\"event\":\"sound") != std::string::npos ? split.sounds : split.events)
            .push_back(line);
    return split;
}

TEST(BrokenSounds, TheBotsRaceIsTheSameEventForEvent) {
    TestSupport::TempFolder folder("broken-sounds");
    const fs::path content = folder / "content";
    fs::copy(TR_CONTENT_DIR, content, fs::copy_options::recursive);
    int broken = 0;
    for (const auto& entry : fs::directory_iterator(content / "sounds")) {
        TestSupport::WriteBytes(entry.path(), "OggS, but nothing more");
        ++broken;
    }
    ASSERT_GE(broken, 3) << "the music, excellent and cheer at least";

    // One race and the start of the next (a race takes about 1250 frames with the bot).
    const std::string run = "--headless --frames 1400 --seed 7 --autoplay ";
    const auto with = TestSupport::RunGame(run + "--prefs " + (folder / "a.json").string() +
                                           " --trace " + (folder / "with.jsonl").string());
    ASSERT_EQ(with.status, 0) << with.output;
    const auto without = TestSupport::RunGame(run + "--content " + content.string() + " --prefs " +
                                              (folder / "b.json").string() + " --trace " +
                                              (folder / "without.jsonl").string());
    ASSERT_EQ(without.status, 0) << without.output;

    const Split a = SplitTrace(TestSupport::ReadBytes(folder / "with.jsonl"));
    const Split b = SplitTrace(TestSupport::ReadBytes(folder / "without.jsonl"));
    ASSERT_FALSE(a.events.empty());
    EXPECT_EQ(a.events, b.events);
    EXPECT_NE(TestSupport::ReadBytes(folder / "with.jsonl").find("\"event\":\"payout\""),
              std::string::npos);
    EXPECT_EQ(a.sounds.size(), b.sounds.size()) << "each sound asked for, and failed";
    for (const std::string& line : b.sounds)
        EXPECT_NE(line.find("\"event\":\"sound_failed\""), std::string::npos) << line;
}

}  // namespace
