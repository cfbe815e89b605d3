/*
 * Checks the exact text that logging puts on standard error, and the switches that silence it or
 * keep it flowing. The fixture installs the default sink for each test while the descriptor points
 * at a file in a temporary folder. A test logs, calls Stop to get the descriptor back along with
 * the text, and compares that text.
 */
#include "engine/io/Logging.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/World.h"
#include "support/TempFolder.h"

namespace {

using Engine::Log;

// Sends standard error (the descriptor, so spdlog's writes are caught too) into a file.
class StderrCapture {
public:
    explicit StderrCapture(std::filesystem::path file) : _file(std::move(file)) {
        // Text still buffered belongs to the old destination, so it is flushed before the
        // descriptor is swapped.
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { Stop(); }
    // Restores standard error and returns what was written to it.
    std::string Stop() {
        // `_saved` doubles as a flag: it is -1 once restored, so the destructor can call Stop
        // again after a test has.
        if (_saved >= 0) {
            std::fflush(stderr);
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
            _saved = -1;
        }
        return TestSupport::ReadBytes(_file);
    }

private:
    std::filesystem::path _file;
    int _saved = -1;
};

class LoggingTest : public testing::Test {
protected:
    void SetUp() override { _previous = Engine::InstallDefaultLogSink(); }
    void TearDown() override { Log::SetSink(std::move(_previous)); }

    // Must stay above `err`, whose file lies in this folder: members are built in order and
    // destroyed in reverse.
    TestSupport::TempFolder folder;
    StderrCapture err{folder.path / "stderr.txt"};
    Engine::World world;

private:
    Engine::LogSink _previous;
};

TEST_F(LoggingTest, LinesCarryLevelAndContextName) {
    Engine::SceneObject& runner = world.CreateObject("Runner 2");
    Log::Info("plain {}", 1);
    Log::WarningAt(&runner, "stopped at board {}", 3);
    // Doubled braces are format escapes, so `{{}}` comes out as `{}`.
    Log::ErrorAt(&runner, "braces {{}} stay {}", "text");
    const std::string text = err.Stop();

    EXPECT_NE(text.find("[info] plain 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] Runner 2: stopped at board 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] Runner 2: braces {} stay text\n"), std::string::npos) << text;
}

TEST_F(LoggingTest, SwitchedOffWritesNothing) {
    Log::SetEnabled(false);
    Log::Error("dropped");
    Log::WarningAt(&world.CreateObject("Runner"), "dropped too");
    EXPECT_EQ(err.Stop(), "");
}

TEST_F(LoggingTest, ForceOnKeepsLinesFlowingWhenSwitchedOff) {
    Log::SetForceOn(true);
    Log::SetEnabled(false);
    Log::Info("still here");
    EXPECT_NE(err.Stop().find("[info] still here\n"), std::string::npos);
}

}  // namespace
