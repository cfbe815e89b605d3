/*
 * These tests look up text resources by bare name in a temporary content folder and check which
 * file answers, or that none does. The fixture writes the whole tree and sets it as the content
 * root before each test, so a test is free to alter its files. A name that finds nothing gives an
 * empty optional, while a file that exists but cannot be read throws. The last test covers how
 * paths are resolved against the root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "engine/io/Content.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::Content;
using Engine::TextResources;
using TestSupport::WriteBytes;

class TextResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(folder.path / "content");
        const fs::path resources = folder.path / "content" / "resources";
        WriteBytes(resources / "Plain", "plain text");
        WriteBytes(resources / "Manifest.json", R"({"engine":"1.0"})");
        WriteBytes(resources / "Notes.txt", "line one\r\nline two\n");
        // Two files compete for the name "Both", so the lookup shows that the exact name is tried
        // before the one with .json added.
        WriteBytes(resources / "Both", "no extension wins");
        WriteBytes(resources / "Both.json", "{}");
        // WriteBytes creates missing parent folders, so this line makes a directory called
        // Folder.json. The lookup must pass over it and go on to Folder.txt.
        WriteBytes(resources / "Folder.json" / "x", "a folder is not a resource");
        WriteBytes(resources / "Folder.txt", "the text file after the folder");
        WriteBytes(resources / "Empty.txt", "");
        WriteBytes(resources / "sub" / "Inner", "below a subfolder");
        // Targets that an unguarded name could reach.
        WriteBytes(folder.path / "content" / "Secret", "outside resources");
        // Covers a lookup that checks only the bare name and then adds an extension.
        WriteBytes(folder.path / "content" / "Secret.json", "outside resources");
    }

    TestSupport::TempFolder folder;
};

TEST_F(TextResourcesTest, LoadsByNameWithEachExtension) {
    struct Case {
        const char* name;
        // Optional, so that an empty file, which gives "", can be told apart from a missing one,
        // which gives no value.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Plain", "plain text"},
        {"Manifest", R"({"engine":"1.0"})"},
        {"Notes", "line one\r\nline two\n"},  // byte for byte
        {"Both", "no extension wins"},
        {"Folder", "the text file after the folder"},
        {"Empty", ""},
        {"Manifest.json", R"({"engine":"1.0"})"},
        {"Missing", std::nullopt},
        {"plain", std::nullopt},  // names are case-sensitive
    };
    for (const auto& c : cases) EXPECT_EQ(TextResources::Load(c.name), c.expected) << c.name;
}

TEST_F(TextResourcesTest, NamesThatCouldEscapeTheFolderGiveNone) {
    // sub/Inner exists and sub/../Plain stays inside the folder, yet both must give none, so a
    // separator alone is enough for refusal. The last name passes its length of 19 (5 + 1 + 7 + 6)
    // to keep the bytes after the zero. Without it the string would end at "Plain", which does
    // load.
    const std::string names[] = {"",
                                 "..",
                                 "../Secret",
                                 "..\\Secret",
                                 "sub/Inner",
                                 "sub\\Inner",
                                 "/etc/hostname",
                                 "sub/../Plain",
                                 std::string("Plain\0/../../Secret", 19)};
    for (const auto& name : names) EXPECT_EQ(TextResources::Load(name), std::nullopt) << name;
}

TEST_F(TextResourcesTest, UnreadableFileIsAnError) {
    // Root ignores permission bits, so the read would succeed and no error could be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    fs::permissions(folder.path / "content" / "resources" / "Plain", fs::perms::none);
    EXPECT_THROW(TextResources::Load("Plain"), std::runtime_error);
}

TEST_F(TextResourcesTest, PathsResolveBelowTheRoot) {
    EXPECT_EQ(Content::PathOf("scenes/race.json"), folder.path / "content" / "scenes/race.json");
    EXPECT_EQ(Content::PathOf("/abs/file.json"), fs::path("/abs/file.json"));
    // Joining the root with an empty name would leave a trailing separator, and fs::path treats
    // that as a different path.
    EXPECT_EQ(Content::PathOf(""), folder.path / "content");

    // An empty root brings back the default one, found here through the running program's own path
    // under /proc.
    Content::SetRoot({});
    EXPECT_EQ(Content::Root(), fs::read_symlink("/proc/self/exe").parent_path() / "content")
        << "the default root is beside the executable";
}

}  // namespace
