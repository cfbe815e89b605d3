// The game binary's tools for playing and reading back a run: the bot plays headless, its
// taps are recorded and played back into the same frames, and a headless run with the same
// seed and input writes the same trace, byte for byte; another seed changes the CPU runners'
// waits. The bot plays in a window as well, and that session replays headless. Files the
// tools cannot use stop the run with a message naming them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XvfbServer.h"

namespace {

using TestSupport::ReadBytes;
using TestSupport::RunGame;

// One race and the start of the next (a race takes about 1250 frames with the bot).
constexpr int Frames = 1400;

class PlayTools : public testing::Test {
protected:
    std::string File(const std::string& name) const { return (_folder / name).string(); }
    // A headless run with its own preference file; `args` adds the tools' flags.
    void Run(const std::string& args, int seed = 7) {
        static int runs = 0;
        const auto r = RunGame("--headless --frames " + std::to_string(Frames) + " --seed " +
                               std::to_string(seed) + " --prefs " +
                               File("prefs" + std::to_string(++runs) + ".json") + " " + args);
        ASSERT_EQ(r.status, 0) << args << "\n" << r.output;
    }
    static std::vector<nlohmann::json> Lines(const std::string& text) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The CPU runners' board waits, in the order they were drawn.
    static std::vector<double> CpuWaits(const std::string& trace) {
        std::vector<double> waits;
        for (const auto& e : Lines(trace))
            if (e["event"] == "board_wait") waits.push_back(e["seconds"].get<double>());
        return waits;
    }

    TestSupport::TempFolder _folder{"play-tools"};
};

TEST_F(PlayTools, TheBotsRecordedTapsReplayIntoTheSameTraceAndEveryRunOfThemIsTheSame) {
    Run("--autoplay --record " + File("taps.txt") + " --trace " + File("bot.jsonl"));
    Run("--input " + File("taps.txt") + " --trace " + File("replay1.jsonl"));
    Run("--input " + File("taps.txt") + " --trace " + File("replay2.jsonl"));

    const std::string bot = ReadBytes(File("bot.jsonl"));
    EXPECT_EQ(ReadBytes(File("replay1.jsonl")), ReadBytes(File("replay2.jsonl")))
        << "two runs of one input";
    EXPECT_EQ(ReadBytes(File("replay1.jsonl")), bot) << "the replay plays what the bot played";

    // The bot played the race through: every kind of event is in its trace, stamped in order.
    std::set<std::string> kinds;
    std::uint64_t frame = 0;
    int payouts = 0;
    for (const auto& e : Lines(bot)) {
        kinds.insert(e["event"].get<std::string>());
        EXPECT_GE(e["frame"].get<std::uint64_t>(), frame);
        frame = e["frame"].get<std::uint64_t>();
        if (e["event"] == "payout") {
            ++payouts;
            EXPECT_EQ(e["money"], 300) << "the bot wins";
        }
    }
    EXPECT_EQ(payouts, 1);
    for (const char* kind :
         {"state", "runner_stop", "runner_run", "obstacle", "board_wait", "board_show",
          "board_hide", "board_open", "puzzle_lift", "puzzle_carry", "puzzle_drop", "puzzle_solved",
          "arrival", "payout", "fade", "sound", "balance_saved"})
        EXPECT_TRUE(kinds.count(kind)) << "no " << kind << " in the trace";

    // The race's ceremonies sound in their order: the countdown, the result card and its rows,
    // the button, and the coins once the reward is paid.
    std::vector<std::string> heard;
    for (const auto& e : Lines(bot))
        if (e["event"] == "payout" || (e["event"] == "sound" && e["kind"] == "effect"))
            heard.push_back(e["event"] == "payout" ? "(payout)" : e["name"].get<std::string>());
    const std::vector<std::string> ceremony = {"count_beep",   "count_beep",     "count_beep",
                                               "count_go",     "result_fanfare", "result_row",
                                               "button_click", "(payout)",       "coin"};
    auto at = heard.begin();
    for (const std::string& sound : ceremony) {
        at = std::find(at, heard.end(), sound);
        ASSERT_NE(at, heard.end()) << sound << " missing or out of order";
        ++at;
    }

    const std::string taps = ReadBytes(File("taps.txt"));
    EXPECT_EQ(taps.rfind("# ", 0), 0u) << "a header says the format";
    EXPECT_NE(taps.find(" press "), std::string::npos);
    EXPECT_NE(taps.find(" release "), std::string::npos);
}

TEST_F(PlayTools, AnotherSeedDrawsOtherWaitsForTheCpuRunners) {
    Run("--autoplay --trace " + File("seven.jsonl"), 7);
    Run("--autoplay --trace " + File("eight.jsonl"), 8);
    const auto seven = CpuWaits(ReadBytes(File("seven.jsonl")));
    const auto eight = CpuWaits(ReadBytes(File("eight.jsonl")));
    ASSERT_FALSE(seven.empty());
    ASSERT_FALSE(eight.empty());
    for (double w : seven) {
        EXPECT_GE(w, 14.0);
        EXPECT_LE(w, 20.0);
    }
    const std::size_t n = std::min(seven.size(), eight.size());
    int same = 0;
    for (std::size_t i = 0; i < n; ++i) same += seven[i] == eight[i] ? 1 : 0;
    EXPECT_EQ(same, 0) << "of " << n << " waits";
}

// A session seen by hand, replayed headless: the window's frames take real time, which the
// recording keeps with its seed (none is given here), so the replay's trace is the same.
TEST_F(PlayTools, TheBotPlaysInAWindowAndItsRecordedSessionReplaysHeadless) {
    if (std::string(TR_GAME_COMMAND) != TR_GAME_BINARY)
        GTEST_SKIP() << "an emulated window draws a frame in seconds; the headless runs above "
                        "cover the bot on this processor";
    TR_REQUIRE_XVFB();
    // 12 s at 30 frames a second: the first board is solved at about 10 s of game time.
    const auto window =
        RunGame("--frames 360 --autoplay --prefs " + File("window.json") + " --record " +
                File("taps.txt") + " --trace " + File("window.jsonl"));
    ASSERT_EQ(window.status, 0) << window.output;
    const std::string trace = ReadBytes(File("window.jsonl"));
    EXPECT_NE(trace.find("\"puzzle_solved\""), std::string::npos) << trace;
    EXPECT_NE(ReadBytes(File("taps.txt")).find("\nseed "), std::string::npos);

    const auto replay =
        RunGame("--headless --frames 360 --prefs " + File("replay.json") + " --input " +
                File("taps.txt") + " --trace " + File("replay.jsonl"));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(ReadBytes(File("replay.jsonl")), trace);
}

struct BadFileCase {
    const char* name;
    const char* contents;  // written to the file the flag names; nullptr: no file
    const char* flag;
    const char* message;  // a part of what the run says
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

const BadFileCase BadFiles[] = {
    {"MissingInput", nullptr, "--input", "cannot read the pointer input file"},
    {"InputWithAnUnknownKind", "# taps\n12 press 1 2\n13 tap 1 2\n", "--input",
     ":3: unknown kind \"tap\""},
    {"InputFramesGoingBack", "12 press 1 2\n11 release 1 2\n", "--input",
     ":2: frame 11 comes after frame 12"},
    {"InputWithoutAPosition", "12 press 1\n", "--input", ":1: 3 words instead of 4"},
    {"TraceInAFolderThatIsNot", nullptr, "--trace", "is in a folder that does not exist"},
    {"RecordInAFolderThatIsNot", nullptr, "--record", "is in a folder that does not exist"},
};

class PlayToolsBadFile : public PlayTools, public testing::WithParamInterface<BadFileCase> {};

TEST_P(PlayToolsBadFile, StopsTheRunWithAMessageNamingTheFile) {
    const BadFileCase& c = GetParam();
    std::string file = File("input.txt");
    if (c.contents) TestSupport::WriteBytes(file, c.contents);
    if (std::string(c.flag) != "--input") file = File("no-folder/out.txt");
    const auto r =
        RunGame("--headless --frames 5 --prefs " + File("prefs.json") + " " + c.flag + " " + file);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayToolsBadFile, testing::ValuesIn(BadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTools, TheBotsDelayIsANumberOfSecondsForTheBot) {
    for (const char* args : {"--autoplay --autoplay-delay -1", "--autoplay --autoplay-delay x",
                             "--autoplay-delay 1"}) {
        const auto r = RunGame(std::string("--headless --frames 5 --prefs ") + File("prefs.json") +
                               " " + args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.output.find("--autoplay"), std::string::npos) << args << ": " << r.output;
    }
}

}  // namespace
