// Scene files that are broken or past a limit: each is refused with a message naming the file
// and the thing at fault, and nothing of it is loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Content.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

class Sturdy : public Behaviour {
public:
    int count = 0;
    float speed = 0.0f;
    Link<SceneObject> target;
};

class SceneLoaderHardeningTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        if (TypeRegistry::Instance().Find("Test.Sturdy")) return;
        TypeRegistry::Instance()
            .Register<Sturdy>("Test.Sturdy")
            .Field("count", &Sturdy::count)
            .Field("speed", &Sturdy::speed)
            .Field("target", &Sturdy::target);
    }
    void SetUp() override { Content::SetRoot(TR_FIXTURES_DIR "/content"); }

    // The loader's message for a file; fails the test when the file loads.
    std::string Refusal(const fs::path& file) {
        const std::size_t live = Entity::LiveCount();
        try {
            SceneLoader::Load(world, file);
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(Entity::LiveCount(), live) << "nothing of the file is left";
            return e.what();
        }
        ADD_FAILURE() << file << " loaded";
        return {};
    }
    std::string RefusalOfText(const std::string& json) {
        try {
            SceneLoader::StageText(world, json, "made.json");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        ADD_FAILURE() << "the text loaded";
        return {};
    }
};

#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)

struct BrokenFile {
    const char* file;  // under tests/fixtures/hardening/scenes
    const char* message;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.file;
}

class BrokenFileTest : public SceneLoaderHardeningTest,
                       public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsRefusedNamingTheFileAndTheFault) {
    const fs::path file = fs::path(TR_FIXTURES_DIR "/hardening/scenes") / GetParam().file;
    const std::string message = Refusal(file);
    EXPECT_HAS(message, GetParam().message);
}

const BrokenFile BrokenFiles[] = {
    // Numbers past a double: the parser's range error, once not caught by the loader.
    {"number-overflow-position.json",
     "number-overflow-position.json: bad JSON: [json.exception.out_of_range.406] number "
     "overflow parsing '1e999'"},
    {"number-overflow-negative.json", "number-overflow-negative.json: bad JSON"},
    {"number-overflow-in-template.json",
     "templates/hardening/overflow.json: bad JSON: [json.exception.out_of_range.406]"},
    // Numbers past their field's type, once wrapped or turned into infinities.
    {"float-out-of-range.json",
     "object 'A', component Test.Sturdy, field \"speed\": the number 1e+300 is past the range "
     "of a float"},
    {"int-out-of-range.json",
     "field \"count\": the whole number 2147483648 is past the range -2147483648 to 2147483647"},
    {"layer-overflow.json",
     "object 'A': \"layer\": the whole number 99999999999 is past the range"},
    {"layer-past-31.json", "object 'A': \"layer\": 32 is not a layer (0 to 31)"},
    // A NUL once cut the message short; now it is shown and the name refused.
    {"template-name-nul.json", "bad template name \"runner\\x00x\""},
    // Links and overrides by a name two siblings share once took the first silently.
    {"ambiguous-link.json",
     "field \"target\": reference \"P/C\" is ambiguous: 2 objects named 'C' under 'P'"},
    {"ambiguous-root-link.json",
     "reference \"R/C\" is ambiguous: 2 objects named 'R' at the top of the scene"},
    {"ambiguous-override.json",
     "override \"C\": the path is ambiguous: 2 objects named 'C' under 'Twins'"},
    // Thirty-one templates that each instance the next twice: once 2^31 objects.
    {"doubling-templates.json",
     "templates instanced inside templates more than 16 deep, past the limit"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, testing::ValuesIn(BrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& info) {
                             std::string n = info.param.file;
                             n = n.substr(0, n.find('.'));
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// --- limits ---------------------------------------------------------------------------------

std::string Nested(int depth) {
    std::string json = R"({"objects": [)";
    for (int i = 1; i < depth; ++i) json += R"({"name": "N", "children": [)";
    json += R"({"name": "N"})";
    for (int i = 1; i < depth; ++i) json += "]}";
    return json + "]}";
}

TEST_F(SceneLoaderHardeningTest, NestingStopsAtTheLimit) {
    EXPECT_NO_THROW(SceneLoader::StageText(world, Nested(Limits::ObjectDepth), "deep.json"));
    EXPECT_HAS(RefusalOfText(Nested(Limits::ObjectDepth + 1)),
               "objects nested more than 64 deep, past the limit of nesting");
    // Once a stack overflow; the JSON parser itself does not recurse.
    EXPECT_HAS(RefusalOfText(Nested(50'000)), "made.json: object 'N/N/N/N");
}

std::string Roots(std::size_t count, const std::string& object) {
    std::string json = R"({"objects": [)";
    for (std::size_t i = 0; i < count; ++i) json += (i ? "," : "") + object;
    return json + "]}";
}

TEST_F(SceneLoaderHardeningTest, ObjectsAndComponentsStopAtTheLimit) {
    const std::string plain = R"({"name": "R"})";
    Scene& full = world.ActivateScene(
        SceneLoader::StageText(world, Roots(Limits::SceneObjects, plain), "full.json"));
    EXPECT_EQ(full.ObjectCount(), Limits::SceneObjects);
    EXPECT_HAS(RefusalOfText(Roots(Limits::SceneObjects + 1, plain)),
               "made.json: object 'R': more than 50000 objects, past the limit of objects per "
               "scene");

    std::string many = R"({"name": "M", "components": [)";
    for (int i = 0; i < 50'001; ++i)
        many += std::string(i ? "," : "") + R"({"type": "Test.Sturdy"})";
    many += "]}";
    EXPECT_HAS(RefusalOfText(Roots(4, many)),
               "more than 200000 components, past the limit of components per scene");
}

// --- paths that are not scene files -----------------------------------------------------------

TEST_F(SceneLoaderHardeningTest, PathsThatAreNoRegularFileAreRefusedBeforeReading) {
    TestSupport::TempFolder folder;
    const fs::path pipe = folder.path / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path big = folder.path / "big.json";
    std::ofstream(big).close();
    fs::resize_file(big, Limits::ContentFileBytes + 1);  // sparse: nothing is written

    // /dev/zero once read for ever, a pipe blocked for ever.
    EXPECT_HAS(Refusal("/dev/zero"),
               "/dev/zero: cannot open the scene file (is not a regular file");
    EXPECT_HAS(Refusal(pipe), "pipe.json: cannot open the scene file (is not a regular file");
    EXPECT_HAS(Refusal(folder.path), "cannot open the scene file (is a folder, not a file)");
    EXPECT_HAS(Refusal(big),
               "big.json: cannot open the scene file (16777217 bytes, past the limit of 16 MiB "
               "for scene and template files)");
}

// --- what the stricter paths keep ---------------------------------------------------------------

TEST_F(SceneLoaderHardeningTest, OverridePathsNameObjectsAsTheTemplateNamesThem) {
    // Renaming a parent no longer hides its children from the overrides that follow it.
    Scene& scene = world.ActivateScene(SceneLoader::StageText(world, R"({"objects": [
        {"template": "hardening/figure", "name": "R", "overrides": {
            "Body": {"name": "Torso"}, "Body/Head": {"active": false}}}]})",
                                                              "renamed.json"));
    SceneObject* head = scene.Find("R/Torso/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->ActiveSelf());
}

}  // namespace
