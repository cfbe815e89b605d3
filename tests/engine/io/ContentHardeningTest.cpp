// Content files reached through names: a checked name is not enough when a link in the
// content leads elsewhere, and a file past its limit is refused before it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/io/Content.h"
#include "engine/io/ContentLimits.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::Content;
using Engine::TextResources;
using TestSupport::WriteBytes;

class ContentHardeningTest : public testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(folder.path / "content");
        WriteBytes(resources / "Inside", "a resource");
        WriteBytes(folder.path / "secret.txt", "outside the content");
        WriteBytes(folder.path / "content" / "scenes" / "Scene.json", "{}");
    }

    std::string Refusal(const std::string& name) {
        try {
            TextResources::Load(name);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        ADD_FAILURE() << name << " was read";
        return {};
    }

    TestSupport::TempFolder folder;
    const fs::path resources = folder.path / "content" / "resources";

private:
};

TEST_F(ContentHardeningTest, LinksInTheResourcesFolderStayInsideIt) {
    fs::create_symlink(folder.path / "secret.txt", resources / "Outside");
    fs::create_symlink("../scenes/Scene.json", resources / "Sideways");
    fs::create_symlink("Inside", resources / "Alias");

    // The name was checked but the link followed: the outside file came back.
    const std::string message = Refusal("Outside");
    EXPECT_NE(message.find("resources/Outside: it links outside"), std::string::npos) << message;
    EXPECT_NE(Refusal("Sideways").find("links outside"), std::string::npos);
    EXPECT_EQ(TextResources::Load("Alias"), "a resource") << "a link inside the folder is fine";
}

TEST_F(ContentHardeningTest, AResourceThatCannotBeLookedAtIsNoAbsence) {
    // A link loop fails as a folder without permission does; both once read as "absent".
    fs::create_symlink("Loop", resources / "Loop");
    EXPECT_NE(Refusal("Loop").find("resources/Loop: cannot be looked at (Too many levels of "
                                   "symbolic links)"),
              std::string::npos);
}

TEST_F(ContentHardeningTest, AResourcePastTheLimitIsRefused) {
    WriteBytes(resources / "Huge.txt", "");
    fs::resize_file(resources / "Huge.txt", Engine::Limits::ContentFileBytes + 1);
    const std::string message = Refusal("Huge");
    EXPECT_NE(message.find("Huge.txt: 16777217 bytes, past the limit of 16 MiB for text "
                           "resources"),
              std::string::npos)
        << message;
}

TEST_F(ContentHardeningTest, IsWithinFollowsLinksBothWays) {
    const fs::path root = folder.path / "content";
    fs::create_symlink(folder.path, root / "up");
    EXPECT_TRUE(Content::IsWithin(root, resources / "Inside"));
    EXPECT_FALSE(Content::IsWithin(root, root / "up" / "secret.txt"));
    EXPECT_FALSE(Content::IsWithin(root, root)) << "the folder itself is not inside it";
    EXPECT_FALSE(Content::IsWithin(root, root / "missing")) << "what is not there is not inside";
}

}  // namespace
