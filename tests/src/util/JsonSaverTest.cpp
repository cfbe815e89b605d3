/*
 * Checks saving a value as a JSON file and loading it back, together with the errors callers can
 * expect. Each test works in its own temporary folder, compares the file's exact bytes or the
 * loaded value, and tells file system errors apart from JSON errors. The last test sends a wrapped
 * list through the same Save and Load calls to show how the wrapper behaves as a stored value.
 */
#include "src/util/JsonSaver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "src/util/JsonUtilitySerializer.h"
#include "support/TempFolder.h"

namespace {

using Core::Utils::JsonSaver;
using Core::Utils::JsonUtilitySerializer;
using TestSupport::TempFolder;

struct ScoreRecord {
    std::string name;
    std::vector<int> scores;
    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
    // Reading through this macro requires each named key, which is why a text without scores is
    // rejected further down.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(ScoreRecord, name, scores)
};

// The raw code differs between platforms, so it is first mapped to its portable condition. Only
// then can its number be compared with a std::errc value.
std::errc ErrorOf(const std::filesystem::filesystem_error& e) {
    return static_cast<std::errc>(e.code().default_error_condition().value());
}

TEST(JsonSaver, SavesCompactTextAndLoadsItBack) {
    TempFolder folder;
    const auto file = folder / "score.json";
    const ScoreRecord record{"first", {1, 2, 3}};

    JsonSaver::Save(record, file);
    // The library's default object type keeps its keys sorted, so the text follows the alphabet
    // and not the order of the fields. Here the two agree.
    EXPECT_EQ(TestSupport::ReadBytes(file), R"({"name":"first","scores":[1,2,3]})");
    EXPECT_EQ(JsonSaver::Load<ScoreRecord>(file), record);
    EXPECT_TRUE(JsonSaver::Exists(file));

    // A shorter record replaces the whole content and leaves nothing beside the file.
    JsonSaver::Save(ScoreRecord{"x", {}}, file);
    EXPECT_EQ(TestSupport::ReadBytes(file), R"({"name":"x","scores":[]})");
    // Counts the folder's entries: exactly one means that saving twice left no second file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(JsonSaver, FileErrorsArePassedOn) {
    TempFolder folder;
    const auto missing = folder / "missing.json";
    EXPECT_FALSE(JsonSaver::Exists(missing));
    // A try block is used instead of EXPECT_THROW because the error's code and path are inspected
    // too. FAIL covers the case where nothing is thrown.
    try {
        JsonSaver::Load<ScoreRecord>(missing);
        FAIL() << "loading a missing file succeeded";
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_EQ(ErrorOf(e), std::errc::no_such_file_or_directory);
        EXPECT_EQ(e.path1(), missing);
    }

    const auto inMissingFolder = folder / "no-such-folder" / "score.json";
    try {
        JsonSaver::Save(ScoreRecord{"a", {1}}, inMissingFolder);
        FAIL() << "saving into a missing folder succeeded";
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_EQ(ErrorOf(e), std::errc::no_such_file_or_directory);
        // The error has to name the path the caller passed in, so that a message built from it
        // points at the right file.
        EXPECT_EQ(e.path1(), inMissingFolder);
    }

    // A folder is not a file: Exists says no, and reading it fails.
    EXPECT_FALSE(JsonSaver::Exists(folder.path));
    EXPECT_THROW(JsonSaver::Load<ScoreRecord>(folder.path), std::filesystem::filesystem_error);
}

TEST(JsonSaver, JsonErrorsArePassedOn) {
    TempFolder folder;
    struct Case {
        const char* what;
        const char* text;
    };
    // The first two texts fail while being parsed. The other two are valid JSON and fail only when
    // converted to a ScoreRecord.
    const Case cases[] = {
        {"not JSON", "{\"name\": "},
        {"empty file", ""},
        {"wrong shape", R"({"name": 3, "scores": [1]})"},
        {"missing key", R"({"name": "a"})"},
    };
    for (const auto& c : cases) {
        const auto file = folder / "bad.json";
        TestSupport::WriteBytes(file, c.text);
        EXPECT_THROW(JsonSaver::Load<ScoreRecord>(file), nlohmann::json::exception) << c.what;
    }
}

// The same address shows that the wrapper refers to the caller's list and does not copy it. A
// loaded wrapper has no caller's list to refer to, so it must hold a separate one with equal
// contents.
TEST(JsonUtilitySerializer, WrapsTheCallersListAndTravelsAsTarget) {
    TempFolder folder;
    const auto file = folder / "list.json";
    std::vector<int> list{1, 2, 3};
    const JsonUtilitySerializer<int> wrapper(list);
    EXPECT_EQ(&wrapper.ToList(), &list);

    JsonSaver::Save(wrapper, file);
    EXPECT_EQ(TestSupport::ReadBytes(file), R"({"target":[1,2,3]})");

    const auto loaded = JsonSaver::Load<JsonUtilitySerializer<int>>(file);
    EXPECT_EQ(loaded.ToList(), list);
    EXPECT_NE(&loaded.ToList(), &list);
}

}  // namespace
