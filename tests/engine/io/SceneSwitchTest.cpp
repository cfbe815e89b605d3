// A scene change asked for by content: the new scene is loaded at once with the values given,
// goes live at the end of the frame, and a fault in it leaves the scene in use as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneSwitch.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class Level : public Behaviour {
public:
    int startLevel = 1;
    Link<SceneObject> goal;
    // Tells three outcomes apart: 0 if Awake never ran, 1 if it ran before the given values were
    // set, and the given value if the order was right.
    int levelAtAwake = 0;

protected:
    void Awake() override { levelAtAwake = startLevel; }
};

class SceneSwitchTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        TypeRegistry& r = TypeRegistry::Instance();
        if (!r.Find("Test.Level"))
            r.Register<Level>("Test.Level")
                .Field("startLevel", &Level::startLevel)
                .Field("goal", &Level::goal);
        // SceneSwitch is an engine type that another suite in the same process may have registered
        // already, so it has a check of its own.
        if (!r.Find("Engine.SceneSwitch")) SceneSwitch::Register(r);
    }
    void SetUp() override {
        Content::SetRoot(folder.path);
        Write("menu.json", R"({"objects": [{"name": "Menu", "components": [
            {"type": "Engine.SceneSwitch", "scene": "level.json"}]}]})");
        Write("level.json", R"({"objects": [{"name": "Level", "components": [
            {"type": "Test.Level"}]}, {"name": "Goal"}, {"name": "Start"}]})");
        SceneLoader::Load(world, Content::PathOf("menu.json"));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line can load it.
    void Write(const char* name, std::string_view text) { std::ofstream(folder / name) << text; }
    // Looked up afresh on each call and dereferenced unchecked, so it may be used only while the
    // menu scene is active, not after a switch has gone live.
    SceneSwitch& Switch() { return *world.ActiveScene().Find("Menu")->GetComponent<SceneSwitch>(); }

    TestSupport::TempFolder folder;
};

TEST_F(SceneSwitchTest, TheNewSceneGoesLiveAtTheEndOfTheFrameWithItsValues) {
    // Read as object path, then component type, then field. The doubled braces around "ref"
    // matter: {{"ref", "Start"}} makes a JSON object, while {"ref", "Start"} would make a list of
    // two texts.
    Switch().fields = {
        {"Level", {{"Test.Level", {{"startLevel", 3}, {"goal", {{"ref", "Start"}}}}}}}};
    // The component being called belongs to the menu scene, so replacing that scene at once would
    // destroy it in the middle of its own call.
    Switch().Switch();
    EXPECT_NE(world.ActiveScene().Find("Menu"), nullptr) << "the caller's scene lives on";
    EXPECT_TRUE(world.HasSceneWaiting());
    Frame();
    EXPECT_FALSE(world.HasSceneWaiting());
    EXPECT_EQ(world.ActiveScene().Find("Menu"), nullptr);
    SceneObject* level = world.ActiveScene().Find("Level");
    ASSERT_NE(level, nullptr);
    const Level& l = *level->GetComponent<Level>();
    EXPECT_EQ(l.levelAtAwake, 3) << "set before the scene's first hook";
    EXPECT_EQ(l.goal.TryGet(), world.ActiveScene().Find("Start")) << "references in the new scene";
}

struct FaultCase {
    const char* name;
    const char* fields;  // JSON
    const char* message;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}
class SwitchFault : public SceneSwitchTest, public testing::WithParamInterface<FaultCase> {};

// Faults arrive as log lines and not as exceptions, so the capture has to exist before Switch is
// called. The frame is run even though nothing waits, to show that no swap follows late.
TEST_P(SwitchFault, IsReportedAndTheSceneInUseStays) {
    TestSupport::LogCapture log;
    // The text "null" parses to a JSON null, which gives the MissingFile case no values at all,
    // leaving the file as its only fault.
    Switch().fields = nlohmann::json::parse(GetParam().fields);
    if (std::string(GetParam().name) == "MissingFile") Switch().scene = "none.json";
    Switch().Switch();
    EXPECT_FALSE(world.HasSceneWaiting());
    Frame();
    EXPECT_NE(world.ActiveScene().Find("Menu"), nullptr);
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().message;
    EXPECT_TRUE(log.Contains("Engine.SceneSwitch")) << "names the switch";
}
// NoComponent aims at Goal, which level.json does contain but without components, so the object
// lookup succeeds and the component lookup fails. NoObject misspells Level and stops one step
// earlier.
INSTANTIATE_TEST_SUITE_P(
    Faults, SwitchFault,
    testing::Values(FaultCase{"MissingFile", "null", "none.json"},
                    FaultCase{"NoObject", R"({"Lvl": {"Test.Level": {"startLevel": 2}}})",
                              "level.json: object \"Lvl\" is not in the scene"},
                    FaultCase{"NoComponent", R"({"Goal": {"Test.Level": {"startLevel": 2}}})",
                              "component Test.Level: the object has no such component"},
                    FaultCase{"UnknownField", R"({"Level": {"Test.Level": {"start": 2}}})",
                              "unknown field \"start\""},
                    FaultCase{"WrongKind", R"({"Level": {"Test.Level": {"startLevel": "two"}}})",
                              "field \"startLevel\""},
                    FaultCase{"BadReference",
                              R"({"Level": {"Test.Level": {"goal": {"ref": "Nowhere"}}}})",
                              "Nowhere"},
                    FaultCase{"NotAnObject", "[1, 2]", "expected an object of object paths"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
