// Sources, the listener and the system on the headless output, which keeps time only.
#include "engine/backends/null/NullAudioOutput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/loop/Task.h"

namespace {

using Engine::AudioSource;
using Engine::VoiceState;

// Checks playback state and timing on an output that renders nothing, so results are exact frame
// counts instead of measured sound. Tests change a source, the listener or the system, run frames
// of 1/30 s and read the state back; the last one calls the output directly with voice ids. Most
// counts come from one rule: a clip ends in the first frame whose accumulated time reaches its
// length, so 0.51 s is 15.3 frames and ends in the 16th. Clips are silent, since only their length
// matters.
constexpr int Rate = 8000;

class NullAudioTest : public AudioTest::AudioFixture {
protected:
    NullAudioTest() : AudioFixture(Engine::CreateNullAudioOutput()) {}
    Engine::NullAudioOutput& Null() {
        // Valid as long as the system holds the null output given in the constructor.
        return static_cast<Engine::NullAudioOutput&>(system->Output());
    }
    // A clip of `seconds` at the test's rate.
    static Engine::AudioClipRef Clip(double seconds) {
        // Rounded, not truncated: a product that lands just under a whole number would otherwise
        // lose a sample frame. 0.51 s gives 4080 frames.
        return AudioTest::Silence(std::size_t(std::lround(seconds * Rate)), Rate);
    }
};

// One row of the length table: the pitch that is asked for and the rate expected to be played,
// which differ when the pitch is out of range, as with 5 played at 3.
struct LengthCase {
    double seconds;
    float pitch;
    double playedRate;  // the pitch after clamping
    friend void PrintTo(const LengthCase& c, std::ostream* os) {
        *os << c.seconds << " s at pitch " << c.pitch;
    }
};

class NullLengthTest : public NullAudioTest, public testing::WithParamInterface<LengthCase> {};

// Is-playing ends in the first frame whose time (unscaled, times the pitch) reaches the
// clip's length. Lengths avoid exact ties with the frame step.
TEST_P(NullLengthTest, IsPlayingEndsAtTheClipsLength) {
    const LengthCase c = GetParam();
    // For 1.01 s at pitch 5 the clamped rate is 3, so a frame covers 0.1 s of sound: 10.1 frames,
    // and the clip ends in the 11th.
    const double framesOfSound = c.seconds / (double(Step) * c.playedRate);
    // Guards the table itself: with a whole number of frames, floating-point rounding would decide
    // between two neighbouring counts. The tightest row is 74.04, which is 0.04 away.
    ASSERT_GT(std::abs(framesOfSound - std::round(framesOfSound)), 0.01) << "a tie";
    const int expected = int(std::ceil(framesOfSound));

    AudioSource& source = Source(Clip(c.seconds));
    source.pitch = c.pitch;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(FramesUntilSilent(source, 1000), expected);
    EXPECT_EQ(source.Time(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, NullLengthTest,
                         testing::Values(LengthCase{0.51, 1.0f, 1.0},   // 15.3 frames
                                         LengthCase{0.51, 1.5f, 1.5},   // 10.2
                                         LengthCase{1.234, 0.5f, 0.5},  // 74.04
                                         LengthCase{2.05, 3.0f, 3.0},   // 20.5
                                         LengthCase{0.02, 1.0f, 1.0},   // under one frame
                                         LengthCase{1.01, 5.0f, 3.0},   // clamped to 3
                                         LengthCase{0.31, 0.25f, 0.25}));

TEST_F(NullAudioTest, ClipsKeepTheirTimeWhenGameTimeIsScaled) {
    AudioSource& source = Source(Clip(0.51));
    // At scale 0 game time stands still, so a clip timed by it would never end and the count would
    // come back as 101.
    Engine::Time::SetTimeScale(0.0f);
    source.Play();
    EXPECT_EQ(FramesUntilSilent(source, 100), 16);
    // The scale is static and would carry over into later tests. The check above is an EXPECT, so
    // this line is reached even when it fails.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(NullAudioTest, PauseHoldsThePositionAndUnPauseContinues) {
    AudioSource& source = Source(Clip(0.51));
    source.Play();
    Frames(5);
    const double at = source.Time();
    EXPECT_NEAR(at, 5 * Step, 1e-6);

    source.Pause();
    Frames(40);  // longer than the clip
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_EQ(source.Time(), at);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 15.3 - 5 leaves 10.3 frames of sound, which end in the 11th. The 40 paused frames must not
    // count.
    EXPECT_EQ(FramesUntilSilent(source, 100), 16 - 5);
}

TEST_F(NullAudioTest, StopRewindsAndPlayStartsOver) {
    AudioSource& source = Source(Clip(0.51));
    source.Play();
    Frames(10);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    EXPECT_EQ(source.Time(), 0.0);
    source.UnPause();  // only a paused source resumes
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    Frames(10);
    source.Play();  // again from the start, while playing
    // Had the second Play gone on from where the clip was, 5.3 frames would remain and the count
    // would be 6.
    EXPECT_EQ(FramesUntilSilent(source, 100), 16);
}

TEST_F(NullAudioTest, ALoopingClipNeverEndsAndWrapsItsPosition) {
    AudioSource& source = Source(Clip(0.51));
    source.loop = true;
    source.Play();
    Frames(100);  // several lengths
    EXPECT_TRUE(source.IsPlaying());
    // 100 frames are 3.3333 s, six whole passes of 0.51 s (3.06) and 0.2733 s into the seventh.
    // The tolerance takes up the rounding of a hundred added steps.
    EXPECT_NEAR(source.Time(), std::fmod(100 * double(Step), 0.51), 1e-4);
    source.loop = false;  // the current pass is the last
    // About 0.237 s of the pass is left, 7.1 frames, so the end is due around the 8th; the bound
    // allows a full pass.
    EXPECT_LE(FramesUntilSilent(source, 100), 16);
}

TEST_F(NullAudioTest, ChangingTheClipStopsTheSource) {
    AudioSource& source = Source(Clip(0.51));
    source.Play();
    Frame();
    source.clip = Clip(2.01);
    // Asked before a frame has run: the change has to show at once, and the frame after it must
    // not start the new clip either.
    EXPECT_FALSE(source.IsPlaying());
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(FramesUntilSilent(source, 100), 61);  // 60.3 frames of sound
}

TEST_F(NullAudioTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    TestSupport::LogCapture log;
    AudioSource& source = Source(Clip(1.0));
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("cannot play a disabled audio source"));

    source.SetEnabled(true);  // and it has a clip: plays on enable
    EXPECT_TRUE(source.IsPlaying());
    // Deactivating the object stops the source just as disabling the component does.
    source.Owner().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());

    source.Owner().SetActive(true);
    // Reactivating the object has started the clip again. With the flag off, the disable below
    // stops it and the enable leaves it stopped.
    source.playOnAwake = false;
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
    source.clip = nullptr;
    source.Play();
    EXPECT_TRUE(log.Contains("no clip to play"));
}

TEST_F(NullAudioTest, PlayOnAwakeStartsASourceWhenItsObjectBecomesActive) {
    auto& object = Make("jukebox");
    // The object is inactive while the component is added and given its clip, so the clip is
    // already there when the source is first enabled. On an active object it would be enabled
    // before it had one.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = Clip(1.0);
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

// A clip started before a frame's time is counted (first-frame hooks) starts counting
// with the next frame, like one started after it (a frame task) or between frames.
class StartsInHook : public Engine::Behaviour {
public:
    AudioSource* source = nullptr;
    // Chooses where Play is called: directly in Start, or one frame later from a task.
    bool inTask = false;

protected:
    void Start() override {
        if (inTask)
            StartTask(PlayNextFrame());
        else
            source->Play();
    }
    Engine::Task PlayNextFrame() {
        co_await Engine::WaitFrame{};
        source->Play();
    }
};

TEST_F(NullAudioTest, TimeCountsFromTheFrameAfterTheClipStarts) {
    for (bool inTask : {false, true}) {
        AudioSource& source = Source(Clip(0.51));
        // Leaves the start of the clip to the hook alone.
        source.playOnAwake = false;
        auto& starter = source.Owner().AddComponent<StartsInHook>();
        starter.source = &source;
        starter.inTask = inTask;
        Frame();              // Start runs in this frame
        if (inTask) Frame();  // the task plays in this frame, after the time was counted
        EXPECT_TRUE(source.IsPlaying()) << inTask;
        // The count begins after the frame in which Play was called. If that frame counted too,
        // 14.3 frames would remain and the result would be 15.
        EXPECT_EQ(FramesUntilSilent(source, 100), 16) << inTask;
    }
}

TEST_F(NullAudioTest, OnlyAnEnabledActiveListenerOpensTheMix) {
    Frame();
    // The gain reaches the output during a frame, which is why each change in this test is
    // followed by one before the check.
    EXPECT_EQ(Null().MasterGain(), 0.0f);
    auto& listener = Listener();
    Frame();
    EXPECT_EQ(Null().MasterGain(), 1.0f);
    system->SetMasterVolume(0.4f);
    Frame();
    EXPECT_EQ(Null().MasterGain(), 0.4f);
    listener.SetEnabled(false);
    Frame();
    EXPECT_EQ(Null().MasterGain(), 0.0f);
    listener.SetEnabled(true);
    // The component is enabled again but its object is not active; either one alone is enough to
    // close the mix.
    listener.Owner().SetActive(false);
    Frame();
    EXPECT_EQ(Null().MasterGain(), 0.0f);
    listener.Owner().SetActive(true);
    Frame();
    EXPECT_EQ(Null().MasterGain(), 0.4f);
    world.DestroyImmediate(listener.Owner());
    Frame();
    EXPECT_EQ(Null().MasterGain(), 0.0f);
}

TEST_F(NullAudioTest, SourcesOutliveTheSystemSilentlyAndJoinTheNextOne) {
    AudioSource& source = Source(Clip(1.0));
    source.Play();
    ASSERT_EQ(system->SourceCount(), 1u);
    // The loop refers to the system, so it has to let go of it before the system is destroyed. The
    // fixture's destructor copes with an empty pointer if the test ends early.
    loop.RemoveSystem(*system);
    system.reset();
    EXPECT_EQ(Engine::AudioSystem::Current(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    TestSupport::LogCapture log;  // the no-system warning
    source.Play();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());

    system = std::make_unique<Engine::AudioSystem>(Engine::CreateNullAudioOutput());
    loop.AddSystem(*system);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    world.DestroyImmediate(source.Owner());
    // Destroying the object takes its source off the new system's list, which shows that the
    // source had joined it.
    EXPECT_EQ(system->SourceCount(), 0u);
}

TEST_F(NullAudioTest, OneSystemAtATimeAndAlwaysWithAnOutput) {
    EXPECT_THROW(Engine::AudioSystem{Engine::CreateNullAudioOutput()}, std::logic_error);
    // The fixture's system exists here too, so the missing output must be noticed before the
    // second system is. invalid_argument is itself a logic_error, but a plain logic_error would
    // not pass this check.
    EXPECT_THROW(Engine::AudioSystem(nullptr), std::invalid_argument);
    EXPECT_EQ(Engine::AudioSystem::Current(), system.get());
}

TEST(NullAudioOutputTest, AVoiceIdOfADestroyedVoiceReachesNothing) {
    Engine::NullAudioOutput out;
    const auto old = out.CreateVoice();
    out.DestroyVoice(old);
    const auto reused = out.CreateVoice();  // the same slot
    ASSERT_NE(reused, old);
    out.SetClip(reused, AudioTest::Silence(100, Rate));
    out.Play(old);
    out.Stop(old);
    out.Play(reused);
    // If ids were bare slot numbers, this would stop the voice that now uses the slot.
    out.Stop(old);
    EXPECT_EQ(out.State(reused), VoiceState::Playing);
    EXPECT_EQ(out.State(old), VoiceState::Stopped);
    // An id that stands for no voice reads as stopped instead of failing.
    EXPECT_EQ(out.State(0), VoiceState::Stopped);
}

}  // namespace
