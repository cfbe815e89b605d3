// A duplicate singleton takes no further part before its deferred removal: its object's other
// behaviours get no first-frame hook, so a second boot object cannot start the outside
// services again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/app/SingletonComponent.h"
#include "src/app/services/OutsideServices.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Counts the starts. It keeps answering that it is not initialized, so a second start would not be
// held back by that answer, and it drops the callback, so completion is never reported.
class CountingSocialService : public Kpi::ISocialService {
public:
    bool IsInitialized() const override { return false; }
    void Init(std::function<void()>) override { ++initCount; }
    void ActivateApp() override {}
    int initCount = 0;
};

class DuplicateSingletonTest : public TestSupport::WorldFixture {
protected:
    // The service is in place before a test builds a boot object, and the fixture keeps its own
    // pointer to read the count.
    void SetUp() override { Kpi::Services::SetSocial(social); }

    // A boot object as the scene has it; `appMainFirst` puts AppMain before the managers.
    SceneObject& Boot(const char* name, bool appMainFirst) {
        SceneObject& o = Make(name);
        if (appMainFirst) o.AddComponent<Game::AppMain>();
        o.AddComponent<Fwk::Core::ScreenManager>();
        o.AddComponent<Fwk::Core::GameSettings>();
        o.AddComponent<Kpi::KpiManager>();
        if (!appMainFirst) o.AddComponent<Game::AppMain>();
        return o;
    }

    std::shared_ptr<CountingSocialService> social = std::make_shared<CountingSocialService>();
};

TEST_F(DuplicateSingletonTest, ASecondBootObjectStartsNoServices) {
    // Only the copy's order varies. With AppMain first, it is already on the object when the
    // copy's managers turn out to be duplicates.
    for (const bool appMainFirst : {false, true}) {
        SCOPED_TRACE(appMainFirst ? "AppMain first" : "AppMain last");
        social->initCount = 0;
        SceneObject& first = Boot("App", false);
        // A link reads as null once its object is destroyed, where a plain reference would dangle.
        Link<SceneObject> copy = &Boot("App copy", appMainFirst);
        Frames(3);
        EXPECT_EQ(social->initCount, 1) << "the services were started twice";
        EXPECT_EQ(copy, nullptr) << "the copy's object is gone";
        // Clears the surviving singletons, or the next round's first object would itself be a
        // duplicate.
        world.DestroyImmediate(first);
    }
}

int g_starts = 0;

class Jukebox : public Core::Utils::SingletonComponent<Jukebox> {
protected:
    void Start() override { ++g_starts; }
};

TEST_F(DuplicateSingletonTest, ADuplicateSingletonComponentGetsNoFirstFrame) {
    // The counter is global and outlives a test, so it is set back before the components exist.
    g_starts = 0;
    TestSupport::LogCapture log;
    Make("first").AddComponent<Jukebox>();
    SceneObject& second = Make("second");
    Link<Jukebox> copy = &second.AddComponent<Jukebox>();
    Frames(2);
    // Two components were added, but only the first may reach Start.
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(second.ActiveSelf()) << "only the component goes";
}

}  // namespace
