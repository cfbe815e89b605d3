/*
 * Checks start-up from the device judgement to the flag that says everything is up. Tables drive
 * the quality level and the capped rendering size, and the later tests boot the outside services,
 * first through KpiManager alone and then through AppMain with its managers on one object. A held
 * social service stands in for the real one, so a test decides when it becomes ready and when its
 * completion runs. Device values, services and the attribution token are set through static calls,
 * so each test sets the ones it depends on before it boots anything.
 */
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiConstants.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/app/services/LocalServices.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Fwk::Core::GameSettings;
using Fwk::Core::GraphicsMode;
using Fwk::Core::ScreenManager;
using Kpi::KpiManager;

namespace {

// A social service that stays uninitialised until the test says otherwise.
class HeldSocialService : public Kpi::ISocialService {
public:
    bool IsInitialized() const override { return ready; }
    // Stores the callback instead of running it. Running completion leaves ready as it is, so a
    // test can separate "the service called back" from "the service says it is initialised".
    void Init(std::function<void()> onInitialized) override {
        ++initCount;
        completion = std::move(onInitialized);
    }
    void ActivateApp() override { ++activations; }
    bool ready = false;
    int initCount = 0;
    int activations = 0;
    std::function<void()> completion;
};

class StartupTest : public TestSupport::WorldFixture {
protected:
    // Overrides both inputs of the quality judgement together, so that neither is left at the
    // value of the machine running the tests.
    static void Device(int mhz, std::string gpu) {
        DeviceInfo::OverrideProcessorFrequencyMHz(mhz);
        DeviceInfo::OverrideGraphicsDeviceName(std::move(gpu));
    }
};

// --- device judgement -----------------------------------------------------------------------

struct DeviceCase {
    int mhz;
    const char* gpu;
    // The level that frequency and name together should give; a name can pull a fast device down
    // to Low.
    GraphicsMode expected;
    // googletest finds this through argument-dependent lookup and uses it in failure messages; an
    // empty GPU name is printed as "unnamed" so the message does not end in a blank.
    friend void PrintTo(const DeviceCase& c, std::ostream* os) {
        *os << c.mhz << " MHz, GPU " << (*c.gpu ? c.gpu : "unnamed");
    }
};

class JudgementTest : public StartupTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(JudgementTest, FromFrequencyAndGpuName) {
    Device(GetParam().mhz, GetParam().gpu);
    EXPECT_EQ(GameSettings::JudgeQualityLevelByDeviceSpec(), GetParam().expected);
}

// The pairs 2349/2350 and 2799/2800 sit on either side of the two limits: 2350 is the first Middle
// and 2800 the first High. At 3000 MHz the names Mali-G71 and Mali-T880 still give Low, whatever
// follows them. "G71" and "mali-G71" stay High, so the match needs the prefix and its exact case,
// and Mali-G76 is not held back.
INSTANTIATE_TEST_SUITE_P(Table, JudgementTest,
                         testing::Values(DeviceCase{2349, "", GraphicsMode::Low},
                                         DeviceCase{2350, "", GraphicsMode::Middle},
                                         DeviceCase{2799, "", GraphicsMode::Middle},
                                         DeviceCase{2800, "", GraphicsMode::High},
                                         DeviceCase{3000, "Mali-G71 MP20", GraphicsMode::Low},
                                         DeviceCase{3000, "Mali-T880 MP12", GraphicsMode::Low},
                                         DeviceCase{3000, "G71", GraphicsMode::High},
                                         DeviceCase{3000, "mali-G71", GraphicsMode::High},
                                         DeviceCase{3000, "Adreno (TM) 640", GraphicsMode::High},
                                         DeviceCase{2500, "Adreno (TM) 640", GraphicsMode::Middle},
                                         DeviceCase{3000, "Mali-G76", GraphicsMode::High}));

// --- resolution -----------------------------------------------------------------------------

struct ResolutionCase {
    glm::ivec2 screen;
    // The largest height allowed, in pixels; the width follows from the aspect of the screen.
    int reference;
    glm::ivec2 expected;
    friend void PrintTo(const ResolutionCase& c, std::ostream* os) {
        *os << c.screen.x << "x" << c.screen.y << " capped at " << c.reference;
    }
};

class ResolutionTest : public StartupTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(ResolutionTest, TheHeightIsCappedKeepingTheAspect) {
    const ResolutionCase c = GetParam();
    Display display(c.screen);
    ScreenManager& sm = Make("screen").AddComponent<ScreenManager>();
    std::vector<glm::ivec2> calls;
    // Registered before Boot, so the list compared below would also show a size reported by Boot
    // itself.
    sm.RegisterResolutionChangedCallback([&](int w, int h) { calls.push_back({w, h}); });
    sm.Boot();
    sm.SetResolutionWithBaseLength(c.reference, 1.0f);
    EXPECT_EQ(glm::ivec2(sm.Width(), sm.Height()), c.expected);
    EXPECT_EQ(display.RenderingResolution(), std::optional<glm::ivec2>(c.expected))
        << "requested once";
    // Repeats the call with the same arguments; a second entry in calls would mean that an
    // unchanged size is requested again.
    sm.SetResolutionWithBaseLength(c.reference, 1.0f);
    EXPECT_EQ(calls, (std::vector<glm::ivec2>{c.expected}))
        << "the same length twice requests once";
    // The original size has to survive the change, since it is the screen's own and not the
    // reduced one.
    EXPECT_EQ(glm::ivec2(sm.OriginalWidth(), sm.OriginalHeight()), c.screen);
}

// Widths are cut down, not rounded: 1080 * 1280 / 2340 is 590.77 and gives 590, while 1440 * 1920
// / 3200 is exactly 864. The last row already has the capped height and keeps its size, yet it
// still has to be requested once.
INSTANTIATE_TEST_SUITE_P(Table, ResolutionTest,
                         testing::Values(ResolutionCase{{1080, 2340}, 1280, {590, 1280}},
                                         ResolutionCase{{1080, 2340}, 1920, {886, 1920}},
                                         ResolutionCase{{1080, 2340}, 960, {443, 960}},
                                         ResolutionCase{{1440, 3200}, 1920, {864, 1920}},
                                         ResolutionCase{{720, 1280}, 1280, {720, 1280}}));

TEST_F(StartupTest, ScaleOtherThanOneShrinksFurther) {
    Display display({1080, 2340});
    ScreenManager& sm = Make("screen").AddComponent<ScreenManager>();
    sm.Boot();
    // SetResolution takes its base length from this field, where SetResolutionWithBaseLength is
    // handed one.
    sm.refLength = 1280;
    sm.SetResolution(0.5f);
    // The scale applies to both sides after the cap: 590.77 * 0.5 is 295.38, cut down to 295, and
    // 1280 * 0.5 is 640.
    EXPECT_EQ(glm::ivec2(sm.Width(), sm.Height()), glm::ivec2(295, 640));
}

TEST_F(StartupTest, TheEditorKeepsItsResolutionButGets30FramesAndVsync) {
    Display display({1080, 2340});
    // Has to be set before SetupEnvironment, which behaves differently in the editor.
    Application::SetEditor(true);
    Device(2500, "");
    SceneObject& o = Make("managers");
    o.AddComponent<ScreenManager>();
    o.AddComponent<GameSettings>();
    ScreenManager::Instance()->Boot();
    GameSettings::SetupEnvironment();
    // An empty optional means that no resolution was requested at all, which is stricter than
    // finding the screen's own size there.
    EXPECT_FALSE(display.RenderingResolution().has_value());
    EXPECT_EQ(Time::TargetFrameRate(), 30);
    EXPECT_EQ(Time::VSyncCount(), 1);
}

// --- outside services -----------------------------------------------------------------------

class Host : public Behaviour {
public:
    // Waits for Boot as a coroutine and notes the frame in which it came back.
    Task Run(KpiManager& kpi) {
        co_await kpi.Boot();
        doneAt = Time::FrameCount();
    }
    // 0 stands for "not finished", which works because the tests run at least one frame before a
    // Boot can finish.
    std::uint64_t doneAt = 0;
};

TEST_F(StartupTest, BootWithTheSocialServiceAlreadyReadyFinishesOneFrameLater) {
    auto social = std::make_shared<HeldSocialService>();
    social->ready = true;
    Kpi::Services::SetSocial(social);
    TestSupport::LogCapture log;
    KpiManager& kpi = Make("kpi").AddComponent<KpiManager>();
    Host& host = Make("host").AddComponent<Host>();
    Frame();  // frame 1
    // StartTask runs the coroutine up to its first wait before it returns, which is why the next
    // lines can check the manager without another frame.
    host.StartTask(host.Run(kpi));
    EXPECT_TRUE(kpi.isInitialized) << "set in its first frame";
    EXPECT_TRUE(log.Contains("<color=cyan>KpiManager Initialized</color>"));
    EXPECT_EQ(host.doneAt, 0u);
    Frame();
    // Boot was started in frame 1 and returns in frame 2: even with a ready service it gives up
    // one frame before it finishes.
    EXPECT_EQ(host.doneAt, 2u);
    // Init is called once although the service was ready beforehand.
    EXPECT_EQ(social->initCount, 1);
}

TEST_F(StartupTest, BootWaitsWithoutATimeLimitAndASecondBootDoesNothing) {
    auto social = std::make_shared<HeldSocialService>();
    Kpi::Services::SetSocial(social);
    auto attribution = std::make_shared<Kpi::LocalAttributionService>();
    Kpi::Services::SetAttribution(attribution);
    Kpi::Services::SetAttributionToken("token-from-settings");
    KpiManager& kpi = Make("kpi").AddComponent<KpiManager>();
    Host& host = Make("host").AddComponent<Host>();
    host.StartTask(host.Run(kpi));
    // The service reports not ready all this time, so a hidden time limit in Boot would set
    // isInitialized or doneAt here.
    Frames(3000);  // 100 seconds
    EXPECT_FALSE(kpi.isInitialized);
    EXPECT_EQ(host.doneAt, 0u);
    // Attribution has been started although the social service is still pending, so it does not
    // wait for it. The ASSERT also guards the dereferences below.
    ASSERT_TRUE(attribution->started);
    EXPECT_EQ(attribution->started->appToken, "token-from-settings");
    EXPECT_EQ(attribution->started->environment, Kpi::AttributionEnvironment::Production);
    EXPECT_EQ(attribution->started->logLevel, Kpi::AttributionLogLevel::Suppress);
    EXPECT_TRUE(attribution->started->allowSuppressLogLevel);
    EXPECT_FALSE(attribution->started->launchDeferredDeeplink);

    // ready has to be true for the waiting Boot to go on; the completion by itself only reports
    // the activation.
    social->ready = true;
    social->completion();
    Frames(2);
    EXPECT_TRUE(kpi.isInitialized);
    EXPECT_EQ(social->activations, 1) << "activation is the completion";
    // Cleared so that the second run leaves a trace of its own. No frame passes before the check,
    // so a non-zero value means that Boot returned without waiting.
    host.doneAt = 0;
    host.StartTask(host.Run(kpi));
    EXPECT_NE(host.doneAt, 0u) << "a second Boot finishes at once";
    EXPECT_EQ(social->initCount, 1);
    // The token is held by Services and not by this test's objects, so it is cleared to keep it
    // from reaching later tests.
    Kpi::Services::SetAttributionToken("");
}

TEST_F(StartupTest, ResumingBeforeAndAfterTheSocialServiceIsReady) {
    auto social = std::make_shared<HeldSocialService>();
    Kpi::Services::SetSocial(social);
    // Boot is not called in this test, so each Init and activation counted below comes from the
    // pause messages.
    KpiManager& kpi = Make("kpi").AddComponent<KpiManager>();
    Frame();
    world.SendPause(true);
    EXPECT_EQ(social->initCount, 0) << "pausing does nothing";
    world.SendPause(false);
    EXPECT_EQ(social->initCount, 1) << "resuming before it is ready initialises it";
    EXPECT_EQ(social->activations, 0);
    // ready is still false here: the activation comes from the callback itself, without asking the
    // service again.
    social->completion();
    EXPECT_EQ(social->activations, 1);
    // From here on resuming takes the other branch, which reports the activation directly and
    // leaves initCount at 1.
    social->ready = true;
    world.SendPause(false);
    EXPECT_EQ(social->initCount, 1);
    EXPECT_EQ(social->activations, 2) << "resuming once ready reports activation";
    (void)kpi;
}

TEST_F(StartupTest, AppMainRaisesIsInitializedOnceTheServicesAreUp) {
    Display display({1080, 2340});
    Device(2500, "Mali-G76");
    auto social = std::make_shared<HeldSocialService>();
    Kpi::Services::SetSocial(social);
    TestSupport::LogCapture log;
    SceneObject& o = Make("App");
    o.AddComponent<ScreenManager>();
    o.AddComponent<GameSettings>();
    o.AddComponent<KpiManager>();
    o.AddComponent<Game::AppMain>();
    // Five frames are enough for the resolution but not for the flag: the screen is set up before
    // the wait for the services ends.
    Frames(5);
    EXPECT_FALSE(Game::AppMain::IsInitialized());
    EXPECT_EQ(display.RenderingResolution(), std::optional<glm::ivec2>(glm::ivec2(590, 1280)));
    // The completion is not run in this test. ready alone lets start-up finish, so the wait looks
    // at IsInitialized and does not depend on the callback.
    social->ready = true;
    Frames(3);
    EXPECT_TRUE(Game::AppMain::IsInitialized());
    EXPECT_TRUE(log.Contains("AppMain Initialized"));
}

// AppMain stands alone on its object here. The failure has to show up as a log entry and a flag
// that stays false, not as a crash.
TEST_F(StartupTest, WithoutItsManagersStartUpNeverCompletes) {
    TestSupport::LogCapture log;
    Make("App").AddComponent<Game::AppMain>();
    Frames(5);
    EXPECT_FALSE(Game::AppMain::IsInitialized());
    EXPECT_TRUE(log.Contains("missing object"));
}

// --- A/B-test names -------------------------------------------------------------------------

TEST(KpiConstantsTest, ParsesNamesAndDefinedNumbersOnly) {
    using Kpi::KpiConstants;
    struct Case {
        const char* text;
        bool ok;
        // Compared only when ok is true; the refused rows leave it at its default.
        KpiConstants::AbTest value;
    };
    // A number is taken as the value of an enumerator, so "3" gives d, while "5" and "-1" belong
    // to none and are refused. Letters have to match exactly: "A" fails on its case and "b " on
    // the space after it.
    const Case cases[] = {{"a", true, KpiConstants::AbTest::a},
                          {"e", true, KpiConstants::AbTest::e},
                          {"3", true, KpiConstants::AbTest::d},
                          {"A", false, {}},
                          {"5", false, {}},
                          {"-1", false, {}},
                          {"", false, {}},
                          {"b ", false, {}}};
    for (const Case& c : cases) {
        KpiConstants::AbTest v{};
        EXPECT_EQ(Kpi::KpiConstantsUtil::TryParseAbTest(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // The string is random, so 50 draws are tried. What is checked is that each one can be parsed
    // again, not how the names are spread.
    for (int i = 0; i < 50; ++i) {
        KpiConstants::AbTest v{};
        EXPECT_TRUE(Kpi::KpiConstantsUtil::TryParseAbTest(
            Kpi::KpiConstantsUtil::GetRandomAbTestString(), v));
    }
}

}  // namespace
