// One reset of the engine's process-wide state: every piece a test, a shell or a scene can
// change comes back as a freshly started process has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {

TEST(EngineState, ResetRestoresEveryProcessWidePiece) {
    // Both defaults are read before anything is changed, because after the reset they are the only
    // record of what a fresh process reports.
    const std::filesystem::path defaultRoot = Content::Root();
    const int systemMHz = DeviceInfo::ProcessorFrequencyMHz();
    TestSupport::TempFolder folder("engine-state");

    Log::SetEnabled(false);
    Content::SetRoot(folder.path);
    Prefs::Open(folder / "prefs.json");
    int hookCalls = 0;
    // The hook captures a local counter by reference, so it must not outlive this test.
    PreferenceStore::SetSavedHook([&](const std::filesystem::path&) { ++hookCalls; });
    Input::QueueTap({3, 4});
    // The frame is begun after the tap is queued so that the reset meets input already under way
    // and not just a waiting queue; the pointer checks below expect no pointer and position (0,
    // 0), not (3, 4).
    Input::BeginFrame();
    DeviceInfo::OverrideProcessorFrequencyMHz(1234);
    DeviceInfo::OverrideGraphicsDeviceName("Mali-G76");
    DeviceInfo::SetReportedGraphicsDeviceName("llvmpipe");
    Application::SetEditor(true);
    Application::Quit();
    Physics::SetQueriesHitTriggers(false);

    ResetEngineState();

    EXPECT_TRUE(Log::IsEnabled());
    EXPECT_EQ(Content::Root(), defaultRoot);
    EXPECT_FALSE(Prefs::IsOpen());
    // Saving through a new store is what would fire a hook left installed, so the counter stays 0
    // only if the reset removed it.
    PreferenceStore(folder / "after.json").Save();
    EXPECT_EQ(hookCalls, 0) << "the saved hook outlived the reset";
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), systemMHz);
    // An empty name needs both the override and the reported name gone.
    EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST(EngineState, ResetRefusesWhileAWorldLives) {
    // The world stays alive until the test's scope ends, so the reset is called while it exists
    // and must throw.
    World world;
    EXPECT_THROW(ResetEngineState(), std::logic_error);
}

}  // namespace
