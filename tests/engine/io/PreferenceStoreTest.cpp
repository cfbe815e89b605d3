/*
 * Runs stores on real files in a temporary folder and judges them from outside: by a second store
 * that reads the file back, by the exact bytes, by the folder's listing and by the captured log.
 * The usual path is to arrange the file, open a store, set values, save and then look. What a
 * store makes of its file is settled when it opens, so the arranging comes first unless a test is
 * about a change after opening. The saved hook and the store behind Prefs belong to the whole
 * process, so the tests that set them clear them at their end.
 */
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/FullDisk.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;
using Engine::Prefs;
using TestSupport::Entries;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

// googletest builds a new fixture for each test, so no test sees another's files or log lines.
class PreferenceStoreTest : public testing::Test {
protected:
    TestSupport::TempFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialised in order of
    // declaration.
    fs::path file = folder.path / "prefs.json";
    TestSupport::LogCapture log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
    {
        // The inner scope closes this store before the next one opens, so the values checked below
        // can come only from the file.
        PreferenceStore store(file);
        store.SetInt("Money", 300);
        store.SetInt("StageCount", 1);
        store.SetInt("Lowest", INT_MIN);
        store.SetInt("Highest", INT_MAX);
        // The quotes need escaping in JSON and the accented letters take several bytes each, so
        // the key tests both ways through the text.
        store.SetInt("with \"quotes\", spaces and ünïcode", -7);
        store.SetInt("Gone", 5);
        store.DeleteKey("Gone");
        store.Save();
    }
    PreferenceStore store(file);
    EXPECT_TRUE(store.KeptAside().empty());
    EXPECT_EQ(store.GetInt("Money"), 300);
    EXPECT_EQ(store.GetInt("StageCount"), 1);
    EXPECT_EQ(store.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("Highest"), INT_MAX);
    EXPECT_EQ(store.GetInt("with \"quotes\", spaces and ünïcode"), -7);
    EXPECT_FALSE(store.HasKey("Gone"));

    store.DeleteAll();
    store.SetInt("Money", 10);
    store.Save();
    // The whole file is compared: the keys saved earlier are gone, and the text has no spaces or
    // final line break.
    EXPECT_EQ(ReadBytes(file), R"({"Money":10})");
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStore) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("Money"));
    // An absent key reads as 0 unless the caller names another default, as the next line does.
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_EQ(store.GetInt("StageCount", 1), 1);
    EXPECT_TRUE(store.KeptAside().empty());
    EXPECT_FALSE(fs::exists(file)) << "opening must not create the file";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceStoreTest, SaveCreatesMissingFolders) {
    const fs::path deep = folder.path / "a" / "b" / "prefs.json";
    {
        PreferenceStore store(deep);
        store.SetInt("Money", 50);
        store.Save();
    }
    EXPECT_EQ(PreferenceStore(deep).GetInt("Money"), 50);
}

TEST_F(PreferenceStoreTest, AFileOfExactlyTheSizeLimitIsRead) {
    std::string text = R"({"Money":75})";
    // JSON allows spaces after the value, so the padding changes the length and not the content.
    // With one byte more the file is refused, as PreferenceStoreHardeningTest checks.
    text.resize(PreferenceStore::MaxFileBytes, ' ');
    WriteBytes(file, text);
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Money"), 75);
    EXPECT_TRUE(store.CanSave());
}

TEST_F(PreferenceStoreTest, KeyThatIsNotTextIsRefusedAndSavingGoesOn) {
    PreferenceStore store(file);
    store.SetInt("Money", 1);
    // The bytes FF and FE occur nowhere in UTF-8. The key is refused when set rather than when
    // saved, so it never joins the values and the save below still works.
    EXPECT_THROW(store.SetInt("bad\xff\xfekey", 2), std::invalid_argument);
    EXPECT_NO_THROW(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("Money"), 1);
}

// Room made for a key holds no value: the key is stored only once set, a stored value is
// kept, and a key that is not text is still refused when set.
TEST_F(PreferenceStoreTest, AReservedKeyIsStoredOnlyOnceSet) {
    PreferenceStore store(file);
    store.SetInt("Money", 300);
    // Reserves a key that already has a value, a new key twice and a key that is not text; none of
    // these may throw or change what is stored.
    for (const char* key : {"Money", "PuzzleHandShown", "PuzzleHandShown", "bad\xff\xfekey"})
        store.Reserve(key);
    EXPECT_FALSE(store.HasKey("PuzzleHandShown"));
    // The default of -1 tells an absent key from one stored as 0.
    EXPECT_EQ(store.GetInt("PuzzleHandShown", -1), -1);
    store.Save();
    EXPECT_EQ(ReadBytes(file), R"({"Money":300})");
    EXPECT_THROW(store.SetInt("bad\xff\xfekey", 2), std::invalid_argument);
    store.SetInt("PuzzleHandShown", 1);
    store.SetInt("StageCount", 2);  // not reserved
    store.Save();
    EXPECT_EQ(ReadBytes(file), R"({"Money":300,"PuzzleHandShown":1,"StageCount":2})");
    store.DeleteKey("PuzzleHandShown");
    EXPECT_FALSE(store.HasKey("PuzzleHandShown"));
}

// --- unreadable files -------------------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    // A std::string carries its length, so a case may contain zero bytes.
    std::string bytes;
    // googletest finds this by argument type and prints the case's name instead of its raw bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

// The base fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second testing::Test.
class UnreadableFileTest : public PreferenceStoreTest,
                           public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
    WriteBytes(file, GetParam().bytes);

    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("Money"));
    const fs::path aside = folder.path / "prefs.json.corrupt-1";
    EXPECT_EQ(store.KeptAside(), aside);
    EXPECT_EQ(ReadBytes(aside), GetParam().bytes) << "the kept-aside file must be unchanged";
    // The file was moved, not copied, which leaves its old name free for the fresh store's save.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, Engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains(file.string()));

    // The fresh store saves normally beside the kept-aside file.
    store.SetInt("Money", 5);
    store.Save();
    EXPECT_EQ(PreferenceStore(file).GetInt("Money"), 5);
    EXPECT_EQ(ReadBytes(aside), GetParam().bytes);
}

// The garbage is given its length, 3 bytes and 7 letters, because a plain literal would end at its
// leading zero and repeat the Empty case. 2147483648 and -2147483649 lie one past either end of a
// 32-bit int. Several cases are valid JSON: one value that is not a whole number in range is
// enough to set the file aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    testing::Values(UnreadableCase{"GarbageBytes", std::string("\x00\xff\x13garbage", 10)},
                    UnreadableCase{"Empty", ""}, UnreadableCase{"Truncated", R"({"Money":30)"},
                    UnreadableCase{"Array", "[1, 2, 3]"}, UnreadableCase{"Number", "300"},
                    UnreadableCase{"TextValue", R"({"Money":"300"})"},
                    UnreadableCase{"FractionValue", R"({"Money":3.5})"},
                    UnreadableCase{"NestedValue", R"({"Money":{"v":1}})"},
                    UnreadableCase{"AboveInt32", R"({"Money":2147483648})"},
                    UnreadableCase{"BelowInt32", R"({"Money":-2147483649})"},
                    UnreadableCase{"PastADouble", R"({"Money":1e999})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, KeptAsideFilesAreNeverOverwritten) {
    WriteBytes(folder.path / "prefs.json.corrupt-1", "first");
    WriteBytes(file, "second");
    // The name ending in 1 is taken, so the store moves on to 2 and leaves the older file alone.
    PreferenceStore store(file);
    EXPECT_EQ(store.KeptAside(), folder.path / "prefs.json.corrupt-2");
    EXPECT_EQ(ReadBytes(folder.path / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(folder.path / "prefs.json.corrupt-2"), "second");
}

TEST_F(PreferenceStoreTest, StaleTemporaryFilesAreRemovedOnOpen) {
    WriteBytes(file, R"({"Money":1})");
    WriteBytes(folder.path / "prefs.json.tmp-a1B2c3", R"({"Money":2})");
    WriteBytes(folder.path / "prefs.json.tmp-notours", "x");  // not a name a save uses
    WriteBytes(folder.path / "other.json.tmp-a1B2c3", "x");
    // The answer is 1, not 2: a leftover temporary file is discarded, never taken for a newer
    // save. This store lives only for the statement, so its lock file is gone before the folder is
    // listed.
    EXPECT_EQ(PreferenceStore(file).GetInt("Money"), 1);
    EXPECT_EQ(Entries(folder.path), (std::vector<std::string>{"other.json.tmp-a1B2c3", "prefs.json",
                                                              "prefs.json.tmp-notours"}));
}

// --- failed saves -----------------------------------------------------------------------------

// Saves while `during` is in effect; the save must throw naming the file and leave the old
// file's bytes and the folder's entries as they were.
void ExpectFailedSaveKeepsOldFile(const fs::path& file, const std::function<void()>& arrange,
                                  const std::function<void()>& undo) {
    {
        PreferenceStore store(file);
        store.SetInt("Money", 1);
        store.Save();
    }
    // Stays open to the end of the function, so its lock file stands in both listings and they can
    // be compared whole.
    PreferenceStore store(file);
    const std::string oldBytes = ReadBytes(file);
    const auto oldEntries = Entries(file.parent_path());
    // A thousand entries of at least 8 bytes make the new text far longer than the 256 bytes that
    // FailedWriteKeepsOldFile lets through.
    for (int i = 0; i < 1000; ++i) store.SetInt("Key" + std::to_string(i), i);
    // The fault starts only now, so that opening the store and noting the old state are not hit by
    // it.
    arrange();
    std::optional<std::string> error;
    try {
        store.Save();
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // Undone before the checks, since they read the folder and a failed ASSERT returns from here
    // at once.
    undo();

    ASSERT_TRUE(error.has_value()) << "the save did not fail";
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_EQ(ReadBytes(file), oldBytes);
    EXPECT_EQ(Entries(file.parent_path()), oldEntries) << "a temporary file was left behind";
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsOldFile) {
    // Past 256 bytes the write fails part-way, as on a full disk.
    std::optional<TestSupport::FullDisk> full;
    // The optional turns the guard's lifetime into two calls: emplace starts the limit and reset
    // ends it.
    ExpectFailedSaveKeepsOldFile(
        file, [&] { full.emplace(256); }, [&] { full.reset(); });
}

TEST_F(PreferenceStoreTest, ReadOnlyFolderKeepsOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Without write permission the folder can still be listed and its files read, but no temporary
    // file can be created in it. The undo step also lets the folder be cleaned up afterwards.
    ExpectFailedSaveKeepsOldFile(
        file, [&] { fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec); },
        [&] { fs::permissions(folder.path, fs::perms::owner_all); });
}

TEST_F(PreferenceStoreTest, PathThatIsAFolderIsLeftAloneAndNotSavedOver) {
    // Writing a file below prefs.json makes prefs.json itself a folder.
    WriteBytes(file / "keep.txt", "mine");
    PreferenceStore store(file);
    EXPECT_TRUE(store.KeptAside().empty()) << "a folder is not moved aside";
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_FALSE(store.CanSave());
    store.SetInt("Money", 1);
    // A store that may not save returns false; a save that is tried and fails throws instead.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(file / "keep.txt"), "mine");
    // The store is still open here, yet no lock file or temporary file stands beside the folder.
    EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreTest, SavedHookRunsAfterEachSuccessfulSaveOnly) {
    std::vector<std::pair<fs::path, std::string>> calls;  // the file and its bytes then
    // The hook reads the file itself when called, which shows that the new bytes are already in
    // place by then. It refers to the local `calls`, so it must be removed before this test
    // returns.
    PreferenceStore::SetSavedHook(
        [&](const fs::path& saved) { calls.emplace_back(saved, ReadBytes(saved)); });
    PreferenceStore store(file);
    store.SetInt("Money", 300);
    store.Save();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, file);
    EXPECT_EQ(calls[0].second, R"({"Money":300})") << "the hook ran before the file was in place";

    // Opened while nothing stands at the path, so this store may save. The folder appears only
    // afterwards, and the save therefore throws; made before opening, it would give a quiet false
    // and not test a failed save.
    PreferenceStore blocked(folder.path / "folder");
    WriteBytes(folder.path / "folder" / "keep.txt", "mine");
    blocked.SetInt("Money", 1);
    EXPECT_THROW(blocked.Save(), std::runtime_error);
    EXPECT_EQ(calls.size(), 1u) << "a failed save was reported as saved";

    // An empty function removes the hook, and the save below must leave the count at 1.
    PreferenceStore::SetSavedHook({});
    store.Save();
    EXPECT_EQ(calls.size(), 1u);
}

// --- the process's store and its default file -------------------------------------------------

TEST_F(PreferenceStoreTest, ProcessStoreOpensReplacesAndCloses) {
    // Holds only while no store is open in the process, which is why the test closes its own at
    // the end.
    EXPECT_THROW(Prefs::Store(), std::logic_error);

    Prefs::Open(file);
    Prefs::SetInt("Money", 100);
    Prefs::Save();
    // Opening another file replaces the current store without a Close, and values do not carry
    // over: Money is absent here and 100 again once the first file is reopened.
    Prefs::Open(folder.path / "other.json");
    EXPECT_FALSE(Prefs::HasKey("Money"));
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("Money"), 100);
    EXPECT_EQ(Prefs::Store().File(), file);

    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
}

// Sets or clears an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied at once, because a later setenv may invalidate the pointer from getenv. No value
        // in `_old` means the variable was unset, which differs from set but empty.
        if (const char* old = std::getenv(name)) _old = old;
        // A null `value` unsets the variable.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    // Kept as a pointer, so the name must outlive this object; the callers pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PreferenceStoreDefaultFile, LivesInTheUsersDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, relative and empty ones lead to .local/share
    // under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/tangle-race/prefs.json"},
        {nullptr, "/home/u", "/home/u/.local/share/tangle-race/prefs.json"},
        {"relative/ignored", "/home/u", "/home/u/.local/share/tangle-race/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/tangle-race/prefs.json"},
    };
    for (const auto& c : cases) {
        // Both variables are put back at the end of each round, so the cases do not affect each
        // other. DefaultFile has to read the environment anew on each call, or the second case
        // would get the first one's path.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultFile(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
