// The game binary as a whole process: flags, exit codes, messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using Result = TestSupport::GameRun;
using TestSupport::RunGame;

class HeadlessShellTest : public testing::Test {
protected:
    std::string Prefs() const { return "--prefs " + (_dir / "prefs.json").string(); }
    std::string WriteScene(const std::string& text) const {
        const auto path = _dir / "scene.json";
        std::ofstream(path) << text;
        return path.string();
    }
    TestSupport::TempFolder _folder{"shell-test"};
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

TEST_F(HeadlessShellTest, HelpListsEveryFlag) {
    const Result r = RunGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* flag :
         {"--headless", "--frames", "--scene", "--seed", "--prefs", "--log", "--content", "--size",
          "--screenshot", "--cpu-mhz", "--gpu-name", "--editor", "--attribution-token",
          "--autoplay", "--autoplay-delay", "--input", "--record", "--trace"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

}  // namespace
