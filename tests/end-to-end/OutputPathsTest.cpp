// The files a run writes (--trace, --record, --screenshot) and reads (--input), at paths
// that once replaced the balance, blocked for ever, grew without bound or failed silently:
// each is now refused before the run with one line naming the flag, or ends the run with
// status 1 naming the file, and the preference file keeps its balance.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/FullDisk.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadBytes;
using TestSupport::RunGame;
using TestSupport::WriteBytes;

constexpr const char* Balance = R"({"Money":1234})";
// A refusal takes a fraction of a second; a run that blocks is stopped well before the suite's.
constexpr int Timeout = 60;

class OutputPathsTest : public testing::Test {
protected:
    OutputPathsTest() { WriteBytes(dir / "prefs.json", Balance); }
    // The paths of a case: "DIR/" starts a name in the test's folder.
    std::string Expand(std::string text) const {
        for (std::size_t at; (at = text.find("DIR/")) != std::string::npos;)
            text.replace(at, 4, dir.string() + "/");
        return text;
    }
    TestSupport::TempFolder folder{"tr-outputs"};
    const fs::path dir = folder.path;
};

struct PathCase {
    const char* name;
    const char* args;     // the prefs flag (DIR/prefs.json) is added
    const char* message;  // a part of the one line the run prints
};
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// Each folder holds DIR/prefs.json (the balance), DIR/taps.txt (a recording), DIR/pipe (a
// FIFO nobody reads or writes), DIR/folder/, DIR/linked (a symbolic link to the preference
// file) and DIR/hard (a hard link to it).
const PathCase Refused[] = {
    {"TraceOverThePreferenceFile", "--headless --frames 5 --trace DIR/prefs.json",
     "--trace: DIR/prefs.json is the preference file (--prefs); expected a file of its own"},
    {"RecordOverThePreferenceFile", "--headless --frames 5 --record DIR/prefs.json",
     "--record: DIR/prefs.json is the preference file (--prefs)"},
    {"ScreenshotOverThePreferenceFile", "--frames 5 --screenshot DIR/prefs.json",
     "--screenshot: DIR/prefs.json is the preference file (--prefs)"},
    {"TraceOverThePreferenceFileByAnotherName",
     "--headless --frames 5 --trace DIR/folder/../prefs.json", "is the preference file"},
    {"TraceThroughASymbolicLink", "--headless --frames 5 --trace DIR/linked",
     "--trace: DIR/linked is the preference file"},
    {"TraceThroughAHardLink", "--headless --frames 5 --trace DIR/hard",
     "--trace: DIR/hard is the preference file"},
    {"TraceOverTheInput", "--headless --frames 5 --input DIR/taps.txt --trace DIR/taps.txt",
     "--trace: DIR/taps.txt is the input recording (--input)"},
    {"RecordOverTheInput", "--headless --frames 5 --input DIR/taps.txt --record DIR/./taps.txt",
     "--record: DIR/./taps.txt is the input recording (--input)"},
    {"RecordOverTheTrace", "--headless --frames 5 --trace DIR/out --record DIR/out",
     "--record: DIR/out is also the file of --trace; expected a file of its own"},
    // These blocked for ever in open().
    {"TraceIntoAPipe", "--headless --frames 5 --trace DIR/pipe",
     "--trace: DIR/pipe is a pipe, not a regular file; expected a new file or a regular one"},
    {"RecordIntoAPipe", "--headless --frames 5 --record DIR/pipe", "--record: DIR/pipe is a pipe"},
    {"ScreenshotIntoAPipe", "--frames 5 --screenshot DIR/pipe", "--screenshot: DIR/pipe is a pipe"},
    {"InputFromAPipe", "--headless --frames 5 --input DIR/pipe",
     "cannot read the pointer input file DIR/pipe: is not a regular file"},
    {"TraceIntoAFolder", "--headless --frames 5 --trace DIR/folder",
     "--trace: DIR/folder is a folder, not a regular file"},
    {"TraceIntoADevice", "--headless --frames 5 --trace /dev/full",
     "--trace: /dev/full is a device, not a regular file"},
    // Played nothing and exited 0.
    {"InputFromAFolder", "--headless --frames 5 --input DIR/folder",
     "cannot read the pointer input file DIR/folder: is a folder, not a file"},
    // Grew without bound.
    {"InputFromAnEndlessDevice", "--headless --frames 5 --input /dev/zero",
     "cannot read the pointer input file /dev/zero: is not a regular file"},
    // Exited 1 without a word unless --log.
    {"ScreenshotIntoAMissingFolder", "--frames 5 --screenshot DIR/none/shot.png",
     "--screenshot: DIR/none/shot.png is in a folder that does not exist (DIR/none)"},
};

class RefusedOutputPath : public OutputPathsTest, public testing::WithParamInterface<PathCase> {};

TEST_P(RefusedOutputPath, EndsAtOnceWithOneLineAndKeepsTheBalance) {
    const PathCase& c = GetParam();
    WriteBytes(dir / "taps.txt", "# taps\n12 press 1 2\n");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "prefs.json", dir / "linked");
    fs::create_hard_link(dir / "prefs.json", dir / "hard");

    const auto r =
        RunGame(Expand(c.args) + " --prefs " + (dir / "prefs.json").string(), "", Timeout);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(Expand(c.message)), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line:\n" << r.output;
    EXPECT_EQ(ReadBytes(dir / "prefs.json"), Balance);
    EXPECT_EQ(ReadBytes(dir / "taps.txt"), "# taps\n12 press 1 2\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedOutputPath, testing::ValuesIn(Refused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputPathsTest, AnInputLineTooLongIsRefusedQuotingItsStartOnly) {
    const std::string line = "12 press " + std::string(1 << 20, '7') + " 2\n";
    WriteBytes(dir / "taps.txt", "# taps\n" + line);
    const auto r = RunGame("--headless --frames 5 --prefs " + (dir / "prefs.json").string() +
                               " --input " + (dir / "taps.txt").string(),
                           "", Timeout);
    EXPECT_EQ(r.status, 1) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("taps.txt:2: a line of 1048587 bytes, past the limit of 1024"),
              std::string::npos)
        << r.output.substr(0, 2000);
    EXPECT_LT(r.output.size(), 1000u) << "the line was echoed";
}

struct FullDiskCase {
    const char* name;
    const char* args;  // "FILE" is the output's path; the prefs flag is added
    const char* environment;
    const char* message;
    bool whole;   // the file is written whole or not at all (else it keeps what was written)
    rlim_t room;  // bytes a file may have; the balance file's few fit
};
void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

// Each wrote nothing (or part of the file) and exited 0.
const FullDiskCase FullDisks[] = {
    {"Trace", "--headless --frames 1400 --autoplay --seed 7 --trace FILE", "",
     "cannot write the trace file FILE: File too large", false, 2048},
    {"Record", "--headless --frames 1400 --autoplay --seed 7 --record FILE", "",
     "cannot write the pointer input file FILE: File too large", false, 200},
    // SDL's off-screen driver draws without any display; no sound server is needed either.
    {"Screenshot", "--frames 2 --screenshot FILE", "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null",
     "cannot write the PNG file FILE: File too large", true, 2048},
};

class OutputOnAFullDisk : public OutputPathsTest,
                          public testing::WithParamInterface<FullDiskCase> {};

TEST_P(OutputOnAFullDisk, EndsTheRunWithStatusOneNamingTheFile) {
    const FullDiskCase& c = GetParam();
    if (c.whole && std::string(TR_GAME_COMMAND) != TR_GAME_BINARY)
        GTEST_SKIP() << "an emulated window draws a frame in seconds";
    const fs::path file = dir / "out";
    std::string args = c.args, message = c.message;
    args.replace(args.find("FILE"), 4, file.string());
    message.replace(message.find("FILE"), 4, file.string());
    TestSupport::GameRun r;
    {
        const TestSupport::FullDisk full(c.room);
        r = RunGame(args + " --prefs " + (dir / "prefs.json").string(), c.environment, 300);
    }
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    EXPECT_FALSE(ReadBytes(dir / "prefs.json").empty());
    EXPECT_EQ(fs::exists(file), !c.whole) << "a cut PNG passes for a whole one";
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputOnAFullDisk, testing::ValuesIn(FullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
