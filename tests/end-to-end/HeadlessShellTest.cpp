// The game binary as a whole process: flags, exit codes, messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XvfbServer.h"

namespace {

using Result = TestSupport::GameRun;
using TestSupport::RunGame;

// Launches the game with a chosen command line, waits for it to end, and judges it by its exit
// status and by text found in its captured output. The fixture gives each test a fresh temporary
// folder for the preference file and, where needed, a scene written from inline JSON. The
// statistics tests reuse that fixture with a table of flags and the texts expected from them. Most
// runs are headless; the anti-aliasing test opens a window and so needs a display.
class HeadlessShellTest : public testing::Test {
protected:
    std::string Prefs() const { return "--prefs " + (_dir / "prefs.json").string(); }
    std::string WriteScene(const std::string& text) const {
        const auto path = _dir / "scene.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path reaches the game.
        std::ofstream(path) << text;
        return path.string();
    }
    TestSupport::TempFolder _folder{"shell-test"};
    // Refers into _folder, so it must stay declared after it: members are built in declaration
    // order.
    const std::filesystem::path& _dir = _folder.path;
};

TEST_F(HeadlessShellTest, RunsTheFramesAndExitsZero) {
    const Result r = RunGame("--headless --frames 30 " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
}

// Runs on two processors are compared by this report.
TEST_F(HeadlessShellTest, WithLoggingReportsTheFramesRunAndTheirGameTime) {
    // An empty scene keeps the default rate of 60 frames per second.
    const std::string scene = WriteScene(R"({"objects": []})");
    const Result r = RunGame("--headless --frames 30 --log --scene " + scene + " " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    // 30 frames at 60 per second make 30 / 60 = 0.5 s, matched with all six decimals.
    EXPECT_NE(r.output.find("headless run: 30 frames, 0.500000 s of game time"), std::string::npos)
        << r.output;
}

TEST_F(HeadlessShellTest, ABrokenSceneExitsTwoWithTheLoadersMessage) {
    const std::string scene =
        WriteScene(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    const Result r = RunGame("--headless --frames 1 --scene " + scene + " " + Prefs());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(scene + ": object 'A': unknown component type Nope"), std::string::npos)
        << r.output;
}

// The window, GL and sound libraries come with the platform module, which only a window or a
// sound device brings in; the dynamic loader's own trace says what a run loaded.
TEST_F(HeadlessShellTest, AHeadlessRaceLoadsNoWindowGlOrSoundLibrary) {
    // The second argument sets the run's environment; LD_DEBUG=files makes the glibc loader list
    // the files it handles.
    const Result r = RunGame("--headless --frames 30 " + Prefs(), "LD_DEBUG=files");
    EXPECT_EQ(r.status, 0) << r.output;
    // Guards the loop below: with no trace in the output, every library would count as absent and
    // the test would pass without checking anything.
    ASSERT_NE(r.output.find("libc.so"), std::string::npos) << "no trace of the loader:\n"
                                                           << r.output;
    for (const char* library :
         {"libSDL2", "libGLESv2", "libEGL", "libopenal", "libX11", "tangle-race-platform"})
        EXPECT_EQ(r.output.find(library), std::string::npos) << library << " loaded";
}

struct StatsCase {
    const char* name;
    const char* flags;
    std::vector<std::string> expected;  // in the output, in this order
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatsCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

// A bare --stats gives one report for the whole run, while a number of seconds splits the run into
// windows: 0.000001 s is shorter than a frame, so windows 1 and 2 both close within the 40 frames.
const StatsCase StatsCases[] = {
    {"AtExit",
     "--stats",
     {"stats (whole run): 40 frames",
      "frame ms: p50",
      "p95",
      "p99",
      "max",
      "input",
      "time",
      "physics",
      "first frame",
      "update",
      "tweens",
      "tasks",
      "delayed",
      "animators",
      "late",
      "end",
      "draws",
      "triangles",
      "draw ms",
      "peak resident memory",
      "anti-aliasing none (nothing is drawn)"}},
    {"EveryMicrosecond",  // a report at the end of every frame
     "--stats 0.000001",
     {"stats (window 1)", "stats (window 2)", "stats (last window)"}},
};

// Adds only the parameter interface, because HeadlessShellTest already derives from testing::Test
// and TestWithParam would bring in a second copy of that base.
class HeadlessStatsTest : public HeadlessShellTest,
                          public testing::WithParamInterface<StatsCase> {};

TEST_P(HeadlessStatsTest, ReportsFrameTimesStepsDrawsAndMemory) {
    const Result r =
        RunGame("--headless --frames 40 " + std::string(GetParam().flags) + " " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    std::size_t at = 0;
    for (const std::string& part : GetParam().expected) {
        const std::size_t found = r.output.find(part, at);
        // Must stop the test on a miss: adding to npos would wrap round and restart the search
        // near the beginning.
        ASSERT_NE(found, std::string::npos) << part << " after offset " << at << ":\n" << r.output;
        // Continues just past the match, which enforces the order: "frame ms: p50" found at offset
        // 100 makes the search for "p95" start at 113.
        at = found + part.size();
    }
}

// The case name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Flags, HeadlessStatsTest, testing::ValuesIn(StatsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The software driver under Xvfb offers 4 samples, the renderer's default, and timer queries.
TEST_F(HeadlessShellTest, AWindowedReportNamesTheAntiAliasingDrawnWith) {
    // The command differs from the plain binary when the game runs through an emulator. Wrapping
    // one side in std::string compares the characters, not two pointers.
    if (std::string(TR_GAME_COMMAND) != TR_GAME_BINARY)
        GTEST_SKIP() << "an emulated window draws a frame in seconds";
    TR_REQUIRE_XVFB();
    const Result r = RunGame("--frames 3 --stats " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    // The line breaks at both ends pin the whole line, so extra words after the sample count would
    // fail.
    EXPECT_NE(r.output.find("\n  anti-aliasing 4x multisampling\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("gpu ms"), std::string::npos) << r.output;  // timer queries on
}

TEST_F(HeadlessShellTest, WithoutTheFlagThereIsNoReport) {
    const Result r = RunGame("--headless --frames 5 " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    // The headings of the whole-run, numbered and last-window reports share this prefix, so one
    // search rules out all three.
    EXPECT_EQ(r.output.find("stats ("), std::string::npos) << r.output;
}

TEST_F(HeadlessShellTest, HelpListsEveryFlag) {
    const Result r = RunGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* flag :
         {"--headless", "--frames", "--scene", "--seed", "--prefs", "--log", "--content", "--size",
          "--screenshot", "--cpu-mhz", "--gpu-name", "--editor", "--attribution-token",
          "--autoplay", "--autoplay-delay", "--input", "--record", "--trace", "--stats"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

}  // namespace
