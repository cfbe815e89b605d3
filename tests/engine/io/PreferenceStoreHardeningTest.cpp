// A preference file that exists but cannot be read, or is larger than any the store writes, is
// no corruption: it may hold the player's balance. It stays where it is, this run uses
// defaults, nothing is saved over it, and that is said once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;
using TestSupport::Entries;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

struct UnreadableCase {
    const char* name;
    bool needsNonRoot;
    // Makes the file at `file` unreadable, keeping the balance in `keep`.
    std::function<void(const fs::path& file, const fs::path& keep)> arrange;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadablePreferenceTest : public testing::TestWithParam<UnreadableCase> {
protected:
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
};

TEST_P(UnreadablePreferenceTest, IsLeftInPlaceAndNotSavedOver) {
    if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const fs::path file = folder.path / "prefs.json";
    const fs::path keep = folder.path / "balance.json";
    WriteBytes(keep, R"({"Money":1200})");
    GetParam().arrange(file, keep);
    const auto before = Entries(folder.path);

    PreferenceStore store(file);
    EXPECT_FALSE(store.CanSave());
    EXPECT_TRUE(store.KeptAside().empty()) << "only a file that was read can be corrupt";
    EXPECT_EQ(store.GetInt("Money", 0), 0) << "this run uses defaults";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("does not save over it"));

    store.SetInt("Money", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.lines.size(), 1u) << "said once, at open";
    EXPECT_EQ(Entries(folder.path), before) << "nothing moved, nothing new";
    fs::permissions(keep, fs::perms::owner_read | fs::perms::owner_write);  // to look
    EXPECT_EQ(ReadBytes(keep), R"({"Money":1200})") << "the balance is still there";
}

const UnreadableCase UnreadableCases[] = {
    {"LinkLoop", false,
     [](const fs::path& file, const fs::path&) {
         // open() fails with ELOOP, as an I/O error would: the bytes are never seen.
         fs::create_symlink(file.filename().string() + ".loop", file);
         fs::create_symlink(file.filename(), file.string() + ".loop");
     }},
    {"NoPermission", true,
     [](const fs::path& file, const fs::path& keep) {
         fs::create_symlink(keep, file);
         fs::permissions(keep, fs::perms::none);
     }},
    {"LargerThanTheLimit", false,
     [](const fs::path& file, const fs::path&) {
         // Valid JSON: only the limit keeps it from being read.
         std::string text = R"({"Money":1200})";
         text.resize(PreferenceStore::MaxFileBytes + 1, ' ');
         WriteBytes(file, text);
     }},
    {"Sparse64GiB", false,
     [](const fs::path& file, const fs::path&) {
         // Costs no disk space, and would take all memory if it were read.
         WriteBytes(file, R"({"Money":1200})");
         fs::resize_file(file, 64ull << 30);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePreferenceTest, testing::ValuesIn(UnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreReadErrorTest, AnInputOutputErrorLeavesTheFileAlone) {
    // Reading /proc/self/mem from its start fails with EIO: a file that opens but not reads.
    TestSupport::LogCapture log;
    PreferenceStore store("/proc/self/mem");
    EXPECT_FALSE(store.CanSave());
    EXPECT_TRUE(store.KeptAside().empty());
    EXPECT_TRUE(log.Contains("/proc/self/mem cannot be read (Input/output error)"));
}

}  // namespace
