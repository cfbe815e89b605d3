// The start-up scene of the content, run headless with every engine module in place.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "src/app/AppMain.h"
#include "src/app/ScreenManager.h"
#include "src/app/StartupScreen.h"
#include "src/app/services/OutsideServices.h"
#include "src/ui/AudioManager.h"
#include "src/ui/FadeController.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Runs the whole content scene against a headless audio output, a fixed 1080 by 2340 display and a
// preference file in a temporary folder. Types, content root, preferences and device values are
// all set before the test body loads the scene, because loading and the first frames read them.
class StartupSceneTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Game::RegisterGameTypes();
        Content::SetRoot(TR_CONTENT_DIR);
        {
            // The inner scope ends the seeding store before Prefs::Open takes the same path, so
            // the 1234 shown by the money label has been through the file.
            PreferenceStore seeded(_prefs);
            seeded.SetInt("Money", 1234);
            seeded.Save();
        }
        Prefs::Open(_prefs);
        DeviceInfo::OverrideProcessorFrequencyMHz(2500);
        DeviceInfo::OverrideGraphicsDeviceName("Mali-G76");
        loop.AddSystem(audio);
        loop.AddSystem(ui);
    }
    void TearDown() override {
        // Both systems are members of this fixture and are destroyed before the base class that
        // holds the loop, so the loop has to let go of them here.
        loop.RemoveSystem(ui);
        loop.RemoveSystem(audio);
    }

    Display display{{1080, 2340}};
    AudioSystem audio{CreateNullAudioOutput()};
    UiSystem ui;
    TestSupport::TempFolder _folder{"startup-scene"};
    // Built from _folder, so it has to stay declared after it; members are initialised in
    // declaration order.
    std::filesystem::path _prefs = _folder / "prefs.json";
};

TEST_F(StartupSceneTest, StartsBlackThenFadesInWithTheMusicOnceStartUpIsDone) {
    Scene& scene = SceneLoader::Load(world, Content::PathOf("scenes/main.json"));
    EXPECT_FALSE(Log::IsEnabled()) << "logging is off before the scene's first frame";

    auto* fadeImage = scene.Find("Canvas/Fade")->GetComponent<UiImage>();
    ASSERT_NE(fadeImage, nullptr);
    Frame();
    EXPECT_EQ(fadeImage->color.a, 1.0f) << "the screen starts black";
    EXPECT_TRUE(fadeImage->catchTaps);

    // At 30 frames a second this is two seconds, enough for start-up to finish and the fade to run
    // out.
    Frames(60);
    EXPECT_TRUE(Game::AppMain::IsInitialized());
    EXPECT_EQ(fadeImage->color.a, 0.0f) << "faded in";
    EXPECT_FALSE(fadeImage->catchTaps);
    // 1080 * 1280 / 2340 is 590.77, cut down to 590.
    EXPECT_EQ(display.RenderingResolution(), std::optional<glm::ivec2>(glm::ivec2(590, 1280)));

    auto* startup = scene.Find("App")->GetComponent<Game::StartupScreen>();
    ASSERT_TRUE(startup && startup->IsShown());
    EXPECT_EQ(scene.Find("Canvas/Money/txtNumMoney")->GetComponent<TextLabel>()->GetText(), "1234");

    AudioSource* music = Game::AudioManager::Instance()->Owner().GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->Name(), "Quorvane_BGM");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
}

}  // namespace
