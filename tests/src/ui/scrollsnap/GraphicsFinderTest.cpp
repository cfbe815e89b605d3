// The kept search for a panel's graphics answers as a fresh search would, whatever changed.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "src/ui/scrollsnap/GraphicsFinder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Fwk::Core::GraphicsFinder;

namespace {

// One step of the test: a name for the failure trace and a plain function pointer, so the lambdas
// can't capture and get the world and the root passed in.
struct Change {
    const char* name;
    void (*apply)(World& world, SceneObject& root);
};

SceneObject& Child(SceneObject& o, std::size_t i) {
    return o.GetTransform().Child(i)->Owner();
}

// The order matters, as the steps pile up on one tree. "New" joins as the second child, the swap
// brings it to the front, and the next step moves that same object out of the panel.
const Change Changes[] = {
    {"nothing", [](World&, SceneObject&) {}},
    {"a graphic added", [](World&, SceneObject& r) { Child(r, 0).AddComponent<TextLabel>(); }},
    {"a graphic destroyed",
     [](World& w, SceneObject& r) { w.DestroyImmediate(*Child(r, 1).GetComponent<UiImage>()); }},
    {"a child deactivated", [](World&, SceneObject& r) { Child(r, 0).SetActive(false); }},
    {"a grandchild deactivated",
     [](World&, SceneObject& r) { Child(Child(r, 1), 0).SetActive(false); }},
    {"a child reactivated", [](World&, SceneObject& r) { Child(r, 0).SetActive(true); }},
    {"a child destroyed and a new one made",
     [](World& w, SceneObject& r) {
         w.DestroyImmediate(Child(r, 1));
         w.CreateObject("New", &r).AddComponent<UiImage>();
     }},
    {"children swapped",
     [](World&, SceneObject& r) { Child(r, 1).GetTransform().SetSiblingIndex(0); }},
    {"a child moved elsewhere",
     [](World& w, SceneObject& r) {
         Child(r, 0).GetTransform().SetParent(&w.CreateObject("Elsewhere").GetTransform());
     }},
    {"the root deactivated", [](World&, SceneObject& r) { r.SetActive(false); }},
    {"the root reactivated", [](World&, SceneObject& r) { r.SetActive(true); }},
};

TEST(GraphicsFinder, AnswersAsAFreshSearchAfterEveryKindOfChange) {
    RegisterEngineTypes();
    World world;
    SceneObject& root = world.CreateObject("Panel");
    // Graphics sit at three depths: on the panel itself, on its children and on their children.
    root.AddComponent<UiImage>();
    for (int i = 0; i < 2; ++i) {
        SceneObject& child = world.CreateObject("Child", &root);
        child.AddComponent<UiRect>();
        child.AddComponent<UiImage>();
        world.CreateObject("Grandchild", &child).AddComponent<TextLabel>();
    }
    // One finder lives through all the steps; a new one for each step would have no kept answer
    // that could go stale.
    GraphicsFinder finder;
    for (const Change& change : Changes) {
        SCOPED_TRACE(change.name);
        change.apply(world, root);
        // The reference answer leaves out inactive objects. Comparing whole vectors checks the
        // order as well, which is what the sibling swap tests.
        const std::vector<Graphic*> fresh = root.GetComponentsInChildren<Graphic>(false);
        EXPECT_EQ(finder.Find(root), fresh);
        EXPECT_EQ(finder.Find(root), fresh);  // and again, from what it kept
    }
}

}  // namespace
