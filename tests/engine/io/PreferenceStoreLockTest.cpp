// One writer per preference file: a store whose file another process holds reads it and
// touches nothing (not the file, not the holder's temporary files); stores of one process
// share the lock; a lock that cannot be taken at open is taken by the first save, but only
// over the file this run read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;
using Engine::Prefs;
using TestSupport::Entries;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

// Another process with a store open on the file, until Exit: it then ends without closing
// the store, as a killed game would.
class OtherProcess {
public:
    explicit OtherProcess(const fs::path& file) {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const PreferenceStore store(file);
            char c = store.InUseElsewhere() ? 'n' : 'y';
            if (::write(ready[1], &c, 1) != 1) ::_exit(2);
            while (::read(hold[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        _hold = hold[1];
        char c = 0;
        held = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~OtherProcess() { Exit(); }
    void Exit() {
        if (_pid <= 0) return;
        ::close(_hold);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    bool held = false;

private:
    pid_t _pid = -1;
    int _hold = -1;
};

class PreferenceLockTest : public testing::Test {
protected:
    TestSupport::TempFolder folder;
    fs::path file = folder / "prefs.json";
    TestSupport::LogCapture log;
};

TEST_F(PreferenceLockTest, AFileAnotherProcessHoldsIsReadButNothingIsTouched) {
    WriteBytes(file, R"({"Money":300})");
    OtherProcess other(file);
    ASSERT_TRUE(other.held);
    // The holder's save under way: a second copy once removed it, failing the holder's save.
    WriteBytes(folder / "prefs.json.tmp-a1B2c3", R"({"Money":400})");
    const auto entries = Entries(folder.path);
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.InUseElsewhere());
        EXPECT_FALSE(store.CanSave());
        EXPECT_EQ(store.GetInt("Money"), 300);
        store.SetInt("Money", 1);
        EXPECT_FALSE(store.Save());
    }
    try {
        Prefs::Open(file);
        ADD_FAILURE() << "a second writer was let in";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + " is in use by another process"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Entries(folder.path), entries);
    EXPECT_EQ(ReadBytes(file), R"({"Money":300})");
    EXPECT_EQ(ReadBytes(folder / "prefs.json.tmp-a1B2c3"), R"({"Money":400})");

    // Gone without letting go: its lock file is taken over, its temporary file is stale.
    other.Exit();
    PreferenceStore store(file);
    EXPECT_FALSE(store.InUseElsewhere());
    store.SetInt("Money", 350);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Entries(folder.path), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceLockTest, StoresOfOneProcessShareTheLockAndKeepOthersOut) {
    std::optional<PreferenceStore> first(file);
    PreferenceStore second(file);
    EXPECT_FALSE(second.InUseElsewhere());
    first->SetInt("Money", 1);
    EXPECT_TRUE(first->Save());
    first.reset();
    second.SetInt("Money", 2);
    EXPECT_TRUE(second.Save());
    EXPECT_TRUE(fs::exists(folder / "prefs.json.lock")) << "still held by the second";
    {
        OtherProcess other(file);
        EXPECT_FALSE(other.held);
    }
}

TEST_F(PreferenceLockTest, TheLastStoreOfAProcessTakesTheLockFileAway) {
    { PreferenceStore(file).Save(); }
    EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"prefs.json"});
}

// The folder cannot be made at open (a file stands where it belongs), then can.
class LateLockTest : public PreferenceLockTest {
protected:
    fs::path blocker = folder / "data";
    fs::path late = blocker / "prefs.json";
    void SetUp() override { WriteBytes(blocker, "not a folder"); }
};

TEST_F(LateLockTest, TheFirstSaveThatCanTakesTheLockAndSaves) {
    PreferenceStore store(late);
    store.SetInt("Money", 300);
    EXPECT_THROW(store.Save(), std::runtime_error);
    EXPECT_TRUE(store.CanSave()) << "tried again with the next save";
    fs::remove(blocker);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(late).GetInt("Money"), 300);
    EXPECT_TRUE(fs::exists(Engine::FileLock::LockFileOf(late))) << "held from then on";
}

// Another copy got in while this one could not take the lock: this run never saves.
struct LateCase {
    const char* name;
    // Done once the folder can be made; what it returns lives until the save.
    std::function<std::unique_ptr<OtherProcess>(const fs::path& file)> arrange;
    const char* message;
};
void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}
class LateLockRefusalTest : public LateLockTest, public testing::WithParamInterface<LateCase> {};

TEST_P(LateLockRefusalTest, NothingIsSavedOverTheOtherCopy) {
    PreferenceStore store(late);
    fs::remove(blocker);
    const auto other = GetParam().arrange(late);
    const std::string before = ReadBytes(late);
    store.SetInt("Money", 300);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(ReadBytes(late), before);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains(late.string() + " " + GetParam().message));
}

const LateCase LateCases[] = {
    {"AnotherCopyHoldsIt",
     [](const fs::path& file) { return std::make_unique<OtherProcess>(file); },
     "is now in use by another process"},
    {"AnotherCopyWroteIt",
     [](const fs::path& file) {
         PreferenceStore other(file);
         other.SetInt("Money", 900);
         other.Save();
         return std::unique_ptr<OtherProcess>();
     },
     "was changed by another process since this run read it"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LateLockRefusalTest, testing::ValuesIn(LateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
