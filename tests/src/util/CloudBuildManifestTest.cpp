/*
 * Checks how a build manifest is located, parsed and turned into a version string. The fixture
 * points the engine's content root at a temporary folder, so a test chooses whether the resource
 * exists by writing it before it calls Load. Load then gives either an empty result or a manifest
 * whose fields are read as text. The table test at the end calls Parse directly on strings and
 * needs no content root.
 */
#include "src/util/CloudBuildManifest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/io/Content.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::TempFolder;

// Content from a folder of the test's own.
class CloudBuildManifestTest : public testing::Test {
protected:
    // The root is set through a static call, so it has to be in place before a test body reaches
    // Load. The folder member is already constructed when SetUp runs.
    void SetUp() override { Engine::Content::SetRoot(folder.path); }
    // Load finds the resource by this relative path under the content root, so a different folder
    // or file name would look like an absent manifest.
    void WriteManifest(const std::string& text) {
        TestSupport::WriteBytes(folder / "resources" / "CloudBuildManifest.json", text);
    }

    TempFolder folder;
};

const std::string Version = TR_VERSION;

TEST_F(CloudBuildManifestTest, AbsentResourceGivesNone) {
    EXPECT_FALSE(CloudBuildManifest::Load());
}

TEST_F(CloudBuildManifestTest, ReadsTheFieldsAndFormatsTheVersion) {
    WriteManifest(R"({"scmCommitId": "abc123", "scmBranch": "main", "buildNumber": "57",
                      "buildStartTime": "2024-01-02T03:04:05Z", "projectId": "p-1",
                      "bundleId": "com.example.race", "engineVersion": "0.1.0",
                      "xcodeVersion": "15.1", "cloudBuildTargetName": "android"})");
    const auto manifest = CloudBuildManifest::Load();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->ScmCommitId(), "abc123");
    EXPECT_EQ(manifest->ScmBranch(), "main");
    EXPECT_EQ(manifest->BuildNumber(), "57");
    EXPECT_EQ(manifest->BuildStartTime(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(manifest->ProjectId(), "p-1");
    EXPECT_EQ(manifest->BundleId(), "com.example.race");
    EXPECT_EQ(manifest->EngineVersion(), "0.1.0");
    EXPECT_EQ(manifest->XCodeVersion(), "15.1");
    EXPECT_EQ(manifest->CloudBuildTargetName(), "android");
    EXPECT_EQ(manifest->GetVerion(), Version + "(57)");
}

// Keys missing from the text are no error: their fields read as empty strings, and the version
// keeps its parentheses with nothing between them.
TEST_F(CloudBuildManifestTest, WithoutBuildNumberTheParenthesesStayEmpty) {
    WriteManifest(R"({"scmBranch": "main"})");
    const auto manifest = CloudBuildManifest::Load();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetVerion(), Version + "()");
    EXPECT_EQ(manifest->ScmBranch(), "main");
    EXPECT_EQ(manifest->ScmCommitId(), "");
}

TEST(CloudBuildManifestParse, ValuesAreReadAsText) {
    struct Case {
        const char* what;
        const char* text;
        const char* buildNumber;  // nullptr: the text is refused
    };
    // A bare 57 and a quoted "57" both give the text 57, and null gives an empty text. A list is
    // refused even when it holds a single number.
    const Case cases[] = {
        {"quoted", R"({"buildNumber": "57"})", "57"},
        {"a number", R"({"buildNumber": 57})", "57"},
        {"null", R"({"buildNumber": null})", ""},
        {"unknown keys are ignored", R"({"other": [1], "buildNumber": "8"})", "8"},
        {"a list", R"({"buildNumber": [57]})", nullptr},
        {"not an object", R"([1, 2])", nullptr},
        {"not JSON", R"({"buildNumber": )", nullptr},
    };
    for (const auto& c : cases) {
        if (c.buildNumber) {
            EXPECT_EQ(CloudBuildManifest::Parse(c.text).BuildNumber(), c.buildNumber) << c.what;
        } else {
            // The library's base exception type covers both broken syntax and a value of the wrong
            // kind, so one check serves each refused row.
            EXPECT_THROW(CloudBuildManifest::Parse(c.text), nlohmann::json::exception) << c.what;
        }
    }
}

}  // namespace
