/*
 * Loads scene JSON into a test world and checks both the finished objects and the text of the
 * errors. A component registered under "Test.Holder" has a field for each kind of value under
 * test, so one fixture scene can exercise numbers, text, vectors, colours, lists and links
 * together. The good path loads a file and looks objects up by path; the failing path stages JSON
 * text from a table and expects an exception before the scene is activated. Type registration has
 * to come before a load, and the content root has to be set before templates are looked up.
 */
#include <gtest/gtest.h>

#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class Holder : public Behaviour {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    Color tint;
    std::vector<int> numbers;
    Link<SceneObject> target;
    Link<Holder> other;
    std::vector<Link<SceneObject>> list;
    bool awake = false;
    // What the loader's fields-set hook saw: the fields read, no hook run yet.
    std::string labelWhenSet = "not run";
    // Starts at the opposite of the expected value, as labelWhenSet does with "not run", so a hook
    // that is never called fails the test.
    bool awakeWhenSet = true;

protected:
    void Awake() override { awake = true; }
};

class SceneLoaderTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        // The registry outlives a suite, and this function runs for SceneLoaderTest and again for
        // BrokenSceneTest, which inherits it; the check keeps the type from being registered
        // twice.
        if (TypeRegistry::Instance().Find("Test.Holder")) return;
        TypeRegistry::Instance()
            .Register<Holder>("Test.Holder")
            .Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("numbers", &Holder::numbers)
            .Field("target", &Holder::target)
            .Field("other", &Holder::other)
            .Field("list", &Holder::list)
            .FieldsSet([](Holder& h) {
                // Copies what the component holds at this moment, because by the time the test can
                // look, Awake has already run and awake is true.
                h.labelWhenSet = h.label;
                h.awakeWhenSet = h.awake;
            });
    }
    // Set again before each test, since the root is shared and another fixture may have pointed it
    // at a folder of its own.
    void SetUp() override { Content::SetRoot(TR_FIXTURES_DIR "/content"); }
};

TEST_F(SceneLoaderTest, ASmallSceneWithTemplatesOverridesAndLinks) {
    Scene& scene = SceneLoader::Load(world, Content::PathOf("scenes/small.json"));
    EXPECT_EQ(scene.Name(), "small");

    SceneObject* main = scene.Find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->layer, 2);
    EXPECT_EQ(main->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(main->GetTransform().LocalEulerAngles(), glm::vec3(0, 90, 0));
    auto* h = main->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->awake) << "a loaded scene is live";
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "main");
    EXPECT_EQ(h->offset, glm::vec3(1, 2, 3));
    // The green channel is a byte scaled to 0..1, here 128 / 255, about 0.50196; the tolerance
    // allows for float rounding.
    EXPECT_NEAR(h->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->labelWhenSet, "main") << "the hook runs once the fields are set";
    EXPECT_FALSE(h->awakeWhenSet) << "and before the component's hooks";

    // Head sits inside a template instance, so this link from Main crosses into an object that the
    // template created, found by its full scene path.
    SceneObject* head2 = scene.Find("Runners/Runner2/Body/Head");
    ASSERT_NE(head2, nullptr);
    EXPECT_EQ(h->target, head2);
    EXPECT_EQ(h->other, scene.Find("Runners/Runner2")->GetComponent<Holder>());
    // The size is asserted first because the lines below index the list. The null in the middle
    // must keep its slot: were it dropped, the link to Main/Hidden would move from index 2 to 1.
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0], scene.Find("Runners/Runner1"));
    EXPECT_EQ(h->list[1], nullptr);
    EXPECT_EQ(h->list[2], scene.Find("Main/Hidden"));

    // Template references are relative to each instance; overrides apply to one instance only.
    SceneObject* runner1 = scene.Find("Runners/Runner1");
    EXPECT_EQ(runner1->GetComponent<Holder>()->target, scene.Find("Runners/Runner1/Body/Head"));
    EXPECT_EQ(runner1->GetComponent<Holder>()->label, "runner");
    EXPECT_EQ(runner1->GetTransform().LocalPosition(), glm::vec3(-3, 0, 0));
    auto* head2Holder = head2->GetComponent<Holder>();
    // Runner2 gives its own Head a count and a link that leads back up to the instance, the
    // reverse of Runner1's link from root to Head.
    EXPECT_EQ(head2Holder->count, 42);
    EXPECT_EQ(head2Holder->target, scene.Find("Runners/Runner2")) << "\".\" is the instance root";
    EXPECT_FALSE(head2->ActiveSelf());
    EXPECT_EQ(scene.Find("Runners/Runner2/Body")->GetTransform().LocalScale(), glm::vec3(1, 2, 1));
    EXPECT_EQ(scene.Find("Runners/Runner1/Body")->GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_NE(scene.Find("Runners/Runner2/Label"), nullptr);

    // A template whose root is another template, with its own override.
    SceneObject* captain = scene.Find("Runners/Captain");
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->GetComponent<Holder>()->label, "captain");
    EXPECT_EQ(captain->GetComponent<Holder>()->target, scene.Find("Runners/Captain/Body/Head"));
}

struct BrokenCase {
    const char* name;
    const char* json;
    const char* message;  // must appear in the error
    // Defined inside the struct, it is still found by GoogleTest through argument-dependent
    // lookup, and failures then show the case's name in place of raw bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenSceneTest : public SceneLoaderTest, public testing::WithParamInterface<BrokenCase> {};

// An object made beforehand stands for the scene in use. The entity count is taken after it
// exists, so the count at the end matches only if every entity built from the faulty text is gone
// again.
TEST_P(BrokenSceneTest, IsReportedAndNothingIsLoaded) {
    const BrokenCase& c = GetParam();
    SceneObject& before = Make("Before");
    Link<SceneObject> beforeLink = &before;
    const std::size_t live = Entity::LiveCount();
    try {
        // StageText is evaluated as the argument, so when it throws, ActivateScene is never
        // entered.
        world.ActivateScene(SceneLoader::StageText(world, c.json, "broken.json"));
        FAIL() << "no error for " << c.name;
    } catch (const SceneLoadError& e) {
        // Only a part of the message has to match, which lets a case leave out the file name or
        // the object path when another case already covers it.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Entity::LiveCount(), live) << "nothing of the file is left";
    EXPECT_NE(beforeLink, nullptr) << "the loaded scene is untouched";
}

// List items count from 0, so in [1, 2.5] the faulty 2.5 is "item 1". The link to B names an
// object that comes later in the text, yet the error is about B's missing component, so links are
// resolved after the objects exist. A fault inside a template is reported under the template's
// file, not under broken.json.
const BrokenCase BrokenCases[] = {
    {"bad json", R"({"objects": [ {"name": "A",] })", "broken.json: bad JSON"},
    {"no objects", R"({"things": []})", "broken.json: expected {\"objects\": [...]}"},
    {"unknown type",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Test.Nope"}]}]}]})",
     "broken.json: object 'A/B': unknown component type Test.Nope"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Test.Holder", "cuont": 1}]}]})",
     "broken.json: object 'A', component Test.Holder: unknown field \"cuont\""},
    {"wrong value type",
     R"({"objects": [{"name": "A", "components": [{"type": "Test.Holder", "count": "seven"}]}]})",
     "broken.json: object 'A', component Test.Holder, field \"count\": expected a whole number, "
     "got a text"},
    {"wrong list item",
     R"({"objects": [{"name": "A", "components": [{"type": "Test.Holder", "numbers": [1, 2.5]}]}]})",
     "field \"numbers\": item 1: expected a whole number, got a number"},
    {"link to nothing",
     R"({"objects": [{"name": "A", "components": [{"type": "Test.Holder", "target": {"ref": "A/Missing"}}]}]})",
     "field \"target\": reference \"A/Missing\" names no object"},
    {"link to a missing component",
     R"({"objects": [{"name": "A", "components": [{"type": "Test.Holder", "other": {"ref": "B"}}]}, {"name": "B"}]})",
     "field \"other\": object 'B' has no component Test.Holder"},
    {"bad transform", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "object 'A': \"position\": expected a list of 3 numbers"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     "object 'A': unknown key \"colour\""},
    {"missing name", R"({"objects": [{"active": true}]})", "an object needs a \"name\""},
    {"missing template", R"({"objects": [{"template": "nowhere"}]})",
     "templates/nowhere.json cannot be opened"},
    {"template cycle", R"({"objects": [{"template": "loopA"}]})",
     "template cycle: loopA -> loopB -> loopA"},
    {"bad field inside a template", R"({"objects": [{"template": "badfield"}]})",
     "templates/badfield.json: object 'Bad', component Test.Holder, field \"speed\": expected a "
     "number, got a text"},
    {"override of a missing path",
     R"({"objects": [{"template": "runner", "overrides": {"Legs": {"active": false}}}]})",
     "override \"Legs\": no such object in the template"},
    {"override of a missing component",
     R"({"objects": [{"template": "runner", "overrides": {"Body": {"components": {"Test.Holder": {}}}}}]})",
     "override \"Body\": the object has no component Test.Holder"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneTest, testing::ValuesIn(BrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                             std::string n = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "bad json" becomes bad_json. Two cases that differ only
                             // in punctuation would clash. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(SceneLoaderTest, AMissingFileNamesIt) {
    try {
        SceneLoader::Load(world, "/nonexistent/scene.json");
        FAIL();
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/scene.json: cannot open"),
                  std::string::npos);
    }
}

}  // namespace
