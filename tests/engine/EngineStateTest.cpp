// One reset of the engine's process-wide state: every piece a test, a shell or a scene can
// change comes back as a freshly started process has it; and what needs no reset, because
// it lives and ends with a world.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/EngineState.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {

// Each piece is moved off its starting value, the reset runs once, and each piece is read back. A
// new process-wide setting needs a line in both halves: without the change before the reset, its
// check after it would pass even if the reset forgot it.
TEST(EngineState, ResetRestoresEveryProcessWidePiece) {
    // The content root and the processor frequency are read before anything changes them, since
    // they depend on the machine and the build and cannot be written here as constants.
    const std::filesystem::path defaultRoot = Content::Root();
    const int systemMHz = DeviceInfo::ProcessorFrequencyMHz();
    TestSupport::TempFolder folder("engine-state");

    Log::SetEnabled(false);
    Content::SetRoot(folder.path);
    Prefs::Open(folder / "prefs.json");
    int hookCalls = 0;
    PreferenceStore::SetSavedHook([&](const std::filesystem::path&) { ++hookCalls; });
    // The point is away from the origin, so a pointer position that survives the reset differs
    // from the (0, 0) expected below.
    Input::QueueTap({3, 4});
    Input::BeginFrame();
    DeviceInfo::OverrideProcessorFrequencyMHz(1234);
    DeviceInfo::OverrideGraphicsDeviceName("Mali-G76");
    DeviceInfo::SetReportedGraphicsDeviceName("llvmpipe");
    Application::SetEditor(true);
    Application::Quit();
    Physics::SetQueriesHitTriggers(false);

    // No world is created in this test, because the reset throws while one lives.
    ResetEngineState();

    EXPECT_TRUE(Log::IsEnabled());
    EXPECT_EQ(Content::Root(), defaultRoot);
    EXPECT_FALSE(Prefs::IsOpen());
    // This save exists to set off the hook if it is still installed. The count runs from the
    // moment the hook was set, so a save during the reset that reached the hook would fail the
    // check too.
    PreferenceStore(folder / "after.json").Save();
    EXPECT_EQ(hookCalls, 0) << "the saved hook outlived the reset";
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), systemMHz);
    EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST(EngineState, ResetRefusesWhileAWorldLives) {
    World world;
    EXPECT_THROW(ResetEngineState(), std::logic_error);
}

// A drawer of a tool, not a component: it outlives the world it registered in.
struct CountingDrawer : UiDrawer {
    int draws = 0;
    void DrawUi(UiBatch&) override { ++draws; }
};

// Every list of components a world keeps ends with it, however full, and the next world sees
// only what joined it.
TEST(WorldLists, AWorldThatEndsTakesItsListsWithIt) {
    // Declared outside the block of the first world, so it is still alive when the second world
    // draws: a registration left behind shows up as a count in `draws`, not as a call on a
    // destroyed object.
    CountingDrawer leftOver;
    struct ListCase {
        const char* name;
        std::function<void(SceneObject&)> join;
        std::function<std::size_t()> count;
        // What `count` must return once every case has joined. All joins run before the first
        // count, so cases that feed the same list add up: the UI drawers expect 2, one from the
        // canvas case and one from `leftOver`.
        std::size_t joined = 1;
    };
    // To cover another list, add a row whose `count` also works with no world alive, as it is
    // called between the two worlds. The light row turns a pointer into 0 or 1, so it tells only
    // whether there is a main light.
    const std::vector<ListCase> cases = {
        {"cameras", [](SceneObject& o) { o.AddComponent<Camera>(); },
         [] { return Camera::AllCameras().size(); }},
        {"lights", [](SceneObject& o) { o.AddComponent<Light>(); },
         [] { return std::size_t{Light::Main() != nullptr}; }},
        {"mesh renderers", [](SceneObject& o) { o.AddComponent<MeshRenderer>(); },
         [] { return MeshRenderer::All().size(); }},
        {"canvases", [](SceneObject& o) { o.AddComponent<Canvas>(); },
         [] { return Canvas::All().size(); }},
        {"UI drawers (the canvas, and one never removed)",
         [&](SceneObject&) { UiPass::Add(leftOver); }, [] { return UiPass::Count(); }, 2},
        {"scroll rects", [](SceneObject& o) { o.AddComponent<ScrollRect>(); },
         [] { return ScrollRect::All().size(); }},
        {"animators", [](SceneObject& o) { o.AddComponent<Animator>(); },
         [] { return AnimatorSystem::ActiveCount(); }},
        {"audio listeners", [](SceneObject& o) { o.AddComponent<AudioListener>(); },
         [] { return static_cast<std::size_t>(AudioListener::HearingCount()); }},
    };

    {
        // The closing brace of this block ends the world with its lists still full; nothing is
        // removed by hand first.
        World first;
        SceneObject& root = first.CreateObject("first");
        root.AddComponent<TextLabel>().SetText("first");  // waits for its layout in step 10
        for (const ListCase& c : cases) c.join(first.CreateObject(c.name, &root));
        for (const ListCase& c : cases) EXPECT_EQ(c.count(), c.joined) << c.name;
    }
    for (const ListCase& c : cases) EXPECT_EQ(c.count(), 0u) << c.name << ", with no world";
    World second;
    for (const ListCase& c : cases) EXPECT_EQ(c.count(), 0u) << c.name << ", in a new world";
    UiBatch batch;
    UiPass::DrawAll(batch);
    EXPECT_EQ(leftOver.draws, 0) << "a drawer of the world before was drawn";

    // A camera left from the first world would show here as a second entry in the list, or as the
    // main camera in place of this one.
    Camera& own = second.CreateObject("own").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &own);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{&own});
}

}  // namespace
