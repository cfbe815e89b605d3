// Command lines and scene paths that once ran for ever, blocked, or overflowed: each now ends
// at once with a clear message and its exit status (1 for a flag, 2 for a scene).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Result = TestSupport::GameRun;

class CommandLineHardeningTest : public testing::Test {
protected:
    std::string Prefs() const { return " --prefs " + (dir / "prefs.json").string(); }
    TestSupport::TempFolder folder{"tr-cli"};
    const fs::path dir = folder.path;
};

struct Refused {
    const char* name;
    const char* args;  // the prefs flag is added
    int status;
    const char* message;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommandLineTest : public CommandLineHardeningTest,
                               public testing::WithParamInterface<Refused> {};

TEST_P(RefusedCommandLineTest, EndsAtOnceWithTheReason) {
    const Refused& c = GetParam();
    // Each of these once ran for ever or past its frames: a minute is far more than a refusal.
    const Result r = TestSupport::RunGame(std::string(c.args) + Prefs(), "", 60);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    if (c.status == 1) {
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line:\n" << r.output;
    }
}

const Refused RefusedCases[] = {
    // Headless runs have no window to close: they once ran for ever.
    {"HeadlessWithoutFrames", "--headless --frames 0", 1,
     "--headless needs --frames N with N of 1 or more"},
    {"HeadlessNoFrameFlag", "--headless", 1, "--headless needs --frames N"},
    {"NegativeFrames", "--headless --frames -1", 1,
     "--frames: expected a whole number from 0 to 9223372036854775807, got \"-1\""},
    // Numbers outside their type were wrapped, rounded or cut at the first letter.
    {"FramesWithAnExponent", "--headless --frames 1e3", 1,
     "--frames: expected a whole number from 0 to 9223372036854775807, got \"1e3\""},
    {"FramesPastTheirType", "--headless --frames 99999999999999999999", 1,
     "--frames: expected a whole number from 0 to 9223372036854775807, got "
     "\"99999999999999999999\""},
    {"FramesOfTwoToThe64", "--headless --frames 18446744073709551616", 1,
     "--frames: expected a whole number from 0 to 9223372036854775807"},
    {"NegativeSeed", "--headless --frames 1 --seed -1", 1,
     "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
    {"SeedOfTwoToThe64", "--headless --frames 1 --seed 18446744073709551616", 1,
     "--seed: expected a whole number from 0 to 18446744073709551615, got "
     "\"18446744073709551616\""},
    {"SeedThatIsText", "--headless --frames 1 --seed abc", 1, "--seed: expected a whole number"},
    {"NegativeStats", "--headless --frames 1 --stats -5", 1,
     "--stats: expected nothing (a report at exit) or a number of seconds from 0 to 86400, got "
     "\"-5\""},
    {"StatsNotANumber", "--headless --frames 1 --stats nan", 1, "--stats: expected nothing"},
    {"StatsInfinite", "--headless --frames 1 --stats inf", 1, "--stats: expected nothing"},
    {"NegativeBotDelay", "--headless --frames 1 --autoplay --autoplay-delay -1", 1,
     "--autoplay-delay: expected a number of seconds from 0 to 3600, got \"-1\""},
    {"BotDelayPastAFloat", "--headless --frames 1 --autoplay --autoplay-delay 1e39", 1,
     "--autoplay-delay: expected a number of seconds from 0 to 3600"},
    {"CpuPastItsRange", "--headless --frames 1 --cpu-mhz 100001", 1,
     "--cpu-mhz: expected a whole number from 0 to 100000, got \"100001\""},
    {"OptionGivenTwice", "--headless --frames 1 --seed 1 --seed 2", 1,
     "--seed: given twice; expected it once"},
    {"FlagGivenTwice", "--headless --headless --frames 1", 1,
     "--headless: given twice; expected it once"},
    {"UnknownFlag", "--headless --frames 1 --bogus", 1,
     "--bogus: no such flag (--help lists every flag)"},
    {"WordThatIsNoFlag", "--headless --frames 1 bogus", 1,
     "\"bogus\": not a flag (--help lists every flag)"},
    // The value is quoted by its start only.
    {"HugeValueQuotedShort",
     "--headless --frames 1 --seed "
     "1111111111222222222233333333334444444444555555555566666666667777777777",
     1, "got \"1111111111222222222233333333334444444444\"... (70 bytes)"},
    // sscanf once overflowed on this.
    {"SizePastAnInt", "--headless --frames 1 --size 99999999999x2", 1,
     "--size: expected WIDTHxHEIGHT, each from 1 to 16384"},
    {"SizePastTheLimit", "--headless --frames 1 --size 16385x2", 1, "each from 1 to 16384"},
    {"SizeWithTrailingText", "--headless --frames 1 --size 720x1280px", 1, "got \"720x1280px\""},
    // A content check runs headless frames of its own; a watched scene is one in a window.
    {"WatchHeadless", "--headless --frames 1 --watch", 1,
     "--watch needs a window; leave out --headless"},
    {"CheckWatched", "--check --watch", 1, "--check runs no window; leave out --watch"},
    {"CheckWithAScreenshot", "--check --screenshot shot.png", 1,
     "--check runs no window; leave out --screenshot"},
    {"CheckPlayedByTheBot", "--check --autoplay", 1, "--check plays no run; leave out --autoplay"},
    // Once read for ever.
    {"SceneFromDevZero", "--headless --frames 1 --scene /dev/zero", 2,
     "/dev/zero: cannot open the scene file (is not a regular file"},
    {"SceneThatIsAFolder", "--headless --frames 1 --scene /", 2,
     "/: cannot open the scene file (is a folder, not a file)"},
};

INSTANTIATE_TEST_SUITE_P(Table, RefusedCommandLineTest, testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineHardeningTest, ACheckExitsTwoOnAnErrorAndZeroOnWarningsAlone) {
    const std::string check = "--check --content " TR_FIXTURES_DIR "/check ";
    const Result failed = TestSupport::RunGame(check + "scenes/unset_link.json" + Prefs());
    EXPECT_EQ(failed.status, 2) << failed.output;
    EXPECT_NE(failed.output.find("errors:\n  scenes/unset_link.json: object 'Canvas/Name', "
                                 "component Game.FollowingPlayerNameController, field "
                                 "\"ctlCharacterMove\": the link is not set"),
              std::string::npos)
        << failed.output;
    const Result warned =
        TestSupport::RunGame(check + "scenes/wide_text.json scenes/clean.json" + Prefs());
    EXPECT_EQ(warned.status, 0) << warned.output;
    EXPECT_NE(warned.output.find("checked 2 scenes: 0 errors, 1 warning"), std::string::npos)
        << warned.output;
}

TEST_F(CommandLineHardeningTest, ASceneThatIsAPipeDoesNotBlock) {
    const fs::path pipe = dir / "scene.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // With nobody writing, a blocking open would wait for ever.
    const Result r =
        TestSupport::RunGame("--headless --frames 1 --scene " + pipe.string() + Prefs());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("scene.json: cannot open the scene file (is not a regular file"),
              std::string::npos)
        << r.output;
}

TEST_F(CommandLineHardeningTest, ASceneWithANumberPastADoubleExitsTwoNamingTheFile) {
    const fs::path scene = dir / "overflow.json";
    std::ofstream(scene) << R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})";
    // Once the process terminated on an exception that the loader did not catch.
    const Result r =
        TestSupport::RunGame("--headless --frames 1 --scene " + scene.string() + Prefs());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(scene.string() + ": bad JSON"), std::string::npos) << r.output;
}

TEST_F(CommandLineHardeningTest, TheLargestSizeStillRuns) {
    const Result r = TestSupport::RunGame("--headless --frames 1 --size 16384x2" + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
