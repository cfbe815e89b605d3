/*
 * Writes small clip, controller and scene files to a temporary folder, loads them through the real
 * loaders, and checks either the resulting motion or the text of the error. Each test points the
 * global content root at its own folder and clears the animation cache, so nothing read by one
 * test reaches the next. The broken-file table loads a controller, which pulls in the clips it
 * names, so an error may have to carry the whole chain from controller through state to clip.
 * Scene tests go one step further and start from scene text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives the scene loader a component with a curve field to fill through the registry, with no
// animator involved.
class CurveHolder : public Component {
public:
    AnimationCurve function;
};

// A content folder of its own for each test, removed afterwards.
class AnimationFileTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        TypeRegistry& r = TypeRegistry::Instance();
        // Registration lasts for the whole process and derived suites run this set-up again, so
        // both types are looked up before being added.
        if (!r.Find("Engine.Animator")) RegisterMotionTypes(r);
        if (!r.Find("Test.CurveHolder"))
            r.Register<CurveHolder>("Test.CurveHolder").Field("function", &CurveHolder::function);
    }
    void SetUp() override {
        // The root is global state; it is remembered here and put back in TearDown for tests that
        // rely on another one.
        _previous = Content::Root();
        // One folder per test; a parameterised test's name has a '/', which would nest it.
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        _root =
            fs::temp_directory_path() / ("anim-test-" + std::to_string(::getpid()) + "-" + test);
        // A run that was cut off may have left a folder with the same name, and its files would be
        // picked up by this test.
        fs::remove_all(_root);
        fs::create_directories(_root / "anim");
        Content::SetRoot(_root);
        // The library caches by name, and many tests reuse names such as "c", "k" and "lift" with
        // different contents.
        AnimationLibrary::Clear();
    }
    void TearDown() override {
        Content::SetRoot(_previous);
        AnimationLibrary::Clear();
        fs::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_root / "anim" / name) << text;
    }
    void WriteGoodFiles() {
        // A key is time, value, in tangent, out tangent. With both tangents equal to the slope of
        // 4, the curve is the straight line y = 4t.
        Write(
            "lift.clip.json",
            R"({"length": 1, "tracks": [{"property": "position.y", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]})");
        Write("lift.controller.json", R"({"states": [{"name": "Up", "clip": "lift"}]})");
    }

    fs::path _root, _previous;
};

// Runs the function and returns the text of what it threw. The fallback "no error" contains none
// of the parts the tests search for, so a load that wrongly succeeds fails the check and prints
// that text.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// --- broken files ---------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // under content/anim
    const char* load;                                        // a controller name
    // Every part must occur somewhere in the one error text; their order is not checked.
    std::vector<const char*> message;                        // parts of the error
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const GoodClip = R"({"length": 1, "tracks": []})";

// Each case writes just the files it needs, so a file left out is itself the fault in the
// missing-file cases. Indexes in the messages count from 0: the key times 0, 2, 1 go wrong at the
// third key, reported as "key 2". Where the clip is at fault, several cases also expect the
// controller's name, since that is the file the caller asked for.
const BrokenCase BrokenCases[] = {
    {"MissingController", {}, "ghost", {"ghost.controller.json", "cannot open"}},
    {"NotJson",
     {{"bad.controller.json", "{\"states\": ["}},
     "bad",
     {"bad.controller.json", "not valid JSON"}},
    {"MissingClip",
     {{"c.controller.json", R"({"states": [{"name": "Idle", "clip": "gone"}]})"}},
     "c",
     {"c.controller.json", "states[0] \"Idle\"", "clip \"gone\"", "gone.clip.json", "cannot open"}},
    {"UnknownProperty",
     {{"c.controller.json", R"({"states": [{"name": "Idle", "clip": "k"}]})"},
      {"k.clip.json", R"({"tracks": [{"path": "Arm", "property": "colour", "keys": [[0, 1]]}]})"}},
     "c",
     {"c.controller.json", "k.clip.json", "tracks[0]", "unknown property \"colour\""}},
    {"KeysOutOfOrder",
     {{"c.controller.json", R"({"states": [{"name": "Idle", "clip": "k"}]})"},
      {"k.clip.json",
       R"({"tracks": [{"property": "scale.x", "keys": [[0, 1], [2, 1], [1, 1]]}]})"}},
     "c",
     {"k.clip.json", "tracks[0] (\"\" scale.x)", "key 2"}},
    {"MisspeltMember",
     {{"c.controller.json", R"({"states": [{"name": "Idle", "clip": "k"}]})"},
      {"k.clip.json", R"({"lenght": 1, "tracks": []})"}},
     "c",
     {"k.clip.json", "unknown member \"lenght\""}},
    {"NoLength",
     {{"c.controller.json", R"({"states": [{"name": "Idle", "clip": "k"}]})"},
      {"k.clip.json", R"({"tracks": [{"property": "position.x", "keys": [[0, 1]]}]})"}},
     "c",
     {"k.clip.json", "no length"}},
    {"ConditionOnAnUnknownParameter",
     {{"c.controller.json", R"({"parameters": {"isRunning": false},
        "states": [{"name": "Idle", "clip": "k"},
                   {"name": "Run", "clip": "k", "when": {"isFlying": true}}]})"},
      {"k.clip.json", GoodClip}},
     "c",
     {"c.controller.json", "states[1] \"Run\"", "\"isFlying\", which is not a parameter"}},
    {"StateWithoutConditions",
     {{"c.controller.json",
       R"({"states": [{"name": "Idle", "clip": "k"}, {"name": "Run", "clip": "k"}]})"},
      {"k.clip.json", GoodClip}},
     "c",
     {"c.controller.json", "state \"Run\" has no conditions"}},
    {"UnknownDefaultState",
     {{"c.controller.json",
       R"({"defaultState": "Sleep", "states": [{"name": "Idle", "clip": "k"}]})"},
      {"k.clip.json", GoodClip}},
     "c",
     {"c.controller.json", "\"defaultState\": \"Sleep\""}},
    {"ANameOutsideTheFolder", {}, "../secret", {"../secret", "not a name of a file"}},
};

class BrokenFileTest : public AnimationFileTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, TheErrorNamesTheFileAndWhatIsWrong) {
    const BrokenCase& c = GetParam();
    for (const auto& [name, text] : c.files) Write(name, text);
    // Files are written before the load, and the cache was cleared in SetUp, so the loader sees
    // exactly this case's contents.
    const std::string what = ErrorOf([&] { AnimationLibrary::LoadController(c.load); });
    for (const char* part : c.message) EXPECT_NE(what.find(part), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest, testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- scene files ----------------------------------------------------------------------------

TEST_F(AnimationFileTest, AnAnimatorInASceneFilePlaysItsController) {
    WriteGoodFiles();
    AnimatorSystem animators(world);
    loop.AddSystem(animators);
    Scene& scene = world.ActivateScene(SceneLoader::StageText(world, R"({"objects": [
        {"name": "Lid", "position": [1, 0, 0], "components": [
            {"type": "Engine.Animator", "controller": "lift"}]}]})",
                                                              "lid.json"));
    Frames(2, 0.25f);
    // Two frames of 0.25 s make 0.5 s, and 4 * 0.5 = 2.
    EXPECT_NEAR(scene.Find("Lid")->GetTransform().Position().y, 2.0f, 1e-5f);
}

TEST_F(AnimationFileTest, ABrokenControllerFailsTheSceneLoadWithItsReason) {
    Write("lift.controller.json", R"({"states": [{"name": "Up", "clip": "nowhere"}]})");
    // Staging alone must fail: the controller is resolved while the scene is read, before any
    // activation or frame.
    const std::string what = ErrorOf([&] {
        SceneLoader::StageText(world, R"({"objects": [{"name": "Lid", "components": [
            {"type": "Engine.Animator", "controller": "lift"}]}]})",
                               "lid.json");
    });
    for (const char* part :
         {"lid.json", "Lid", "controller", "lift.controller.json", "clip \"nowhere\""})
        EXPECT_NE(what.find(part), std::string::npos) << what;
}

TEST_F(AnimationFileTest, CurveFieldsComeFromSceneFilesAndNameTheKeyAtFault) {
    Scene& scene = world.ActivateScene(SceneLoader::StageText(world, R"({"objects": [
        {"name": "Effect", "components": [{"type": "Test.CurveHolder",
            "function": {"keys": [[-500, 0.5], [0, 1], [500, 0.5]]}}]}]})",
                                                              "effect.json"));
    // The text is staged with a bare number pair per key, so this also covers keys without
    // tangents in a scene file.
    const AnimationCurve& f = scene.Find("Effect")->GetComponent<CurveHolder>()->function;
    EXPECT_FLOAT_EQ(f.Evaluate(0.0f), 1.0f);
    // -900 lies before the first key at -500, so that key's value is held.
    EXPECT_FLOAT_EQ(f.Evaluate(-900.0f), 0.5f);

    const std::string what = ErrorOf([&] {
        SceneLoader::StageText(world, R"({"objects": [{"name": "Effect", "components": [
            {"type": "Test.CurveHolder", "function": {"keys": [[0, 1], [1, "x"]]}}]}]})",
                               "effect.json");
    });
    // The scene file, the object, the field and the key index must all survive into one message.
    for (const char* part : {"effect.json", "Effect", "function", "key 1"})
        EXPECT_NE(what.find(part), std::string::npos) << what;
}

TEST_F(AnimationFileTest, FilesAreReadOnceAndShared) {
    WriteGoodFiles();
    auto first = AnimationLibrary::LoadController("lift");
    // With the file gone, the next load can succeed from the cache alone. It also spells the name
    // with its extension, which must lead to the same entry as the short name.
    fs::remove(_root / "anim" / "lift.controller.json");
    EXPECT_EQ(AnimationLibrary::LoadController("lift.controller.json"), first);
    // The clip loaded on behalf of the controller is the same object a direct load returns, not a
    // second copy.
    EXPECT_EQ(first->states[0].clip, AnimationLibrary::LoadClip("lift"));
}

}  // namespace
