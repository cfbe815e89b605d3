// What sources really sound like: OpenAL's loopback device renders into memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "AudioTestSupport.h"
#include "engine/backends/openal/OpenAlAudio.h"

namespace {

using Engine::AudioSource;
using Engine::LoopbackAudioOutput;

// Plays clips through an OpenAL loopback output and measures what it renders: loudness, pitch,
// silence and distance from the clip's own samples. The fixture tests set fields on an
// AudioSource, run frames through Listen and check the captured sound. The stream tests have no
// world or audio system and drive one voice by hand, calling BeginFrame and Advance in place of
// the frame loop. A second OpenAL output is refused while one is alive, so an output has to be
// gone before another is made. A frame is 1/30 s, which at this rate is 1470 samples.
constexpr int Rate = 44100;

class LoopbackTest : public AudioTest::AudioFixture {
protected:
    LoopbackTest() : AudioFixture(Engine::CreateLoopbackOutput(Rate)) {}
    // The cast holds because the constructor put a loopback output into the system; a test that
    // swapped the system for one on another output could not call this.
    LoopbackAudioOutput& Loopback() { return static_cast<LoopbackAudioOutput&>(system->Output()); }
    // The sound of `frames` frames; the first few milliseconds, where a change ramps in, are
    // left out.
    std::vector<float> Listen(int frames) {
        // Drops what earlier frames rendered, so that the result holds the coming frames alone.
        Loopback().TakeCaptured();
        Frames(frames);
        std::vector<float> sound = Loopback().TakeCaptured();
        // Taking the smaller of the two sizes keeps the erase within the vector when less than 256
        // samples were captured. At 44100 Hz the cut is 5.8 ms.
        sound.erase(sound.begin(), sound.begin() + std::min<std::size_t>(sound.size(), 256));
        return sound;
    }
};

struct PitchCase {
    float pitch;
    double hz;
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }
};

// The fixture already is a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LoopbackPitchTest : public LoopbackTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(LoopbackPitchTest, ASourceSoundsAtThePitchAsked) {
    Listener();
    AudioSource& source = Source(AudioTest::Tone(440.0, 3.0));
    source.pitch = GetParam().pitch;
    source.Play();
    const std::vector<float> sound = Listen(15);  // half a second
    EXPECT_GT(AudioTest::Rms(sound), 0.2);        // a 0.5 sine has 0.35
    // The tolerance is half a percent, 2.2 Hz at 440. At pitch 1.5 the 3 s clip still lasts 2 s,
    // so it cannot end within the half second measured.
    EXPECT_NEAR(AudioTest::Frequency(sound, Rate), GetParam().hz, GetParam().hz * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopbackPitchTest,
                         testing::Values(PitchCase{1.0f, 440.0}, PitchCase{1.5f, 660.0},
                                         PitchCase{0.5f, 220.0}));

TEST_F(LoopbackTest, VolumeScalesTheLevelAndZeroIsSilent) {
    Listener();
    AudioSource& source = Source(AudioTest::Tone(440.0, 3.0));
    source.loop = true;
    source.Play();
    // Later levels are compared with this one as a ratio, so the test does not depend on the
    // absolute loudness of the mix.
    const double full = AudioTest::Rms(Listen(6));
    ASSERT_GT(full, 0.2);
    source.volume = 0.5f;
    Frame();  // applied at the end of this frame
    EXPECT_NEAR(AudioTest::Rms(Listen(6)) / full, 0.5, 0.02);
    source.volume = 0.0f;
    Frame();
    EXPECT_LT(AudioTest::Peak(Listen(6)), 1e-4);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(LoopbackTest, PauseHoldsAndResumeContinuesWhereItWas) {
    Listener();
    AudioSource& source = Source(AudioTest::Tone(440.0, 1.0));
    source.Play();
    EXPECT_GT(AudioTest::Rms(Listen(9)), 0.2);
    source.Pause();
    const double at = source.Time();
    EXPECT_NEAR(at, 0.3, 0.02);
    EXPECT_LT(AudioTest::Peak(Listen(15)), 1e-4);
    // Exact equality is meant: a paused source must not creep forward by even a fraction of a
    // frame. The 15 frames rendered since are half a second.
    EXPECT_EQ(source.Time(), at);

    source.UnPause();
    EXPECT_GT(AudioTest::Rms(Listen(3)), 0.2);
    // Three frames are 0.1 s, so the position is now about 0.4 s into the 1 s clip.
    EXPECT_NEAR(source.Time(), at + 0.1, 0.02);
    // The rest of the clip, 0.6 s: 18 frames, give or take the mixer's update.
    const int more = FramesUntilSilent(source, 60);
    EXPECT_NEAR(more, 18, 1);
}

TEST_F(LoopbackTest, AFinishedClipIsNotPlayingAndFallsSilent) {
    Listener();
    AudioSource& source = Source(AudioTest::Tone(440.0, 0.2));
    source.Play();
    // 0.2 s at 30 frames a second is 6 frames; one more or less is allowed for the mixer's own
    // update steps.
    EXPECT_NEAR(FramesUntilSilent(source, 60), 6, 1);
    EXPECT_LT(AudioTest::Peak(Listen(5)), 1e-4);
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_F(LoopbackTest, NoEnabledListenerNoSound) {
    AudioSource& source = Source(AudioTest::Tone(440.0, 3.0));
    source.Play();
    EXPECT_LT(AudioTest::Peak(Listen(6)), 1e-4);
    EXPECT_TRUE(source.IsPlaying());  // the clip goes on in silence

    auto& listener = Listener();
    // No frame is run beforehand, as the threshold leaves room for a silent first frame: five loud
    // frames out of six would still give about 0.33.
    EXPECT_GT(AudioTest::Rms(Listen(6)), 0.2);
    listener.SetEnabled(false);
    // Unlike the loudness check above, the peak check fails on a single loud sample, so the
    // disabled listener gets a frame to take effect first.
    Frame();
    EXPECT_LT(AudioTest::Peak(Listen(6)), 1e-4);
}

TEST_F(LoopbackTest, SourcesMixAndAClipChangeTakesTheNewSound) {
    Listener();
    AudioSource& low = Source(AudioTest::Tone(220.0, 3.0, 0.3));
    AudioSource& high = Source(AudioTest::Tone(880.0, 3.0, 0.3));
    low.Play();
    high.Play();
    const double both = AudioTest::Rms(Listen(6));
    // Each sine has an rms of 0.3 / sqrt(2) = 0.212. The squares add up, 0.045 + 0.045 = 0.09, and
    // the root of that is 0.3.
    EXPECT_NEAR(both, 0.3, 0.02);  // two uncorrelated 0.3 sines: 0.3 rms together
    high.Stop();
    // Setting another clip stops the source, hence the new Play. A leftover of the 220 or 880 Hz
    // tone would pull the measured frequency away from 330.
    low.clip = AudioTest::Tone(330.0, 3.0, 0.3);
    low.Play();
    const std::vector<float> sound = Listen(6);
    EXPECT_NEAR(AudioTest::Frequency(sound, Rate), 330.0, 2.0);
}

TEST(LoopbackOutputTest, OnlyOneOpenAlOutputAtATime) {
    auto first = Engine::CreateLoopbackOutput(Rate);
    EXPECT_THROW(Engine::CreateLoopbackOutput(Rate), Engine::AudioBackendError);
    // Destroying the output is what frees the place for the next one; the call below would throw
    // without it.
    first.reset();
    EXPECT_NO_THROW(Engine::CreateLoopbackOutput(Rate));
}

TEST(OpenAlOutputTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    TestSupport::LogCapture log;
    auto first = Engine::CreateOpenAlOutput();
    // With a real device the fallback to the null output is not reached, so there is nothing to
    // check.
    if (first->Name() == "openal") GTEST_SKIP() << "this machine has a sound device";
    auto second = Engine::CreateOpenAlOutput();
    EXPECT_EQ(first->Name(), "null");
    EXPECT_EQ(second->Name(), "null");
    int warnings = 0;
    for (const auto& line : log.lines)
        if (line.level == Engine::LogLevel::Warning &&
            line.message.find("without sound") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

// --- streamed clips ---------------------------------------------------------------------

// A streamed clip (Ogg Vorbis, decoded as it plays) sounds as the same clip decoded whole:
// across the refills of its buffers, and when looping across its seam; a one-shot ends.
struct StreamCase {
    const char* name;
    bool loop;
    double plays;  // how many times the clip's length to render
};
void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class LoopbackStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(LoopbackStreamTest, SoundsAsItsSamplesDecodedWhole) {
    const StreamCase& c = GetParam();
    auto out = Engine::CreateLoopbackOutput(Rate);
    const auto clip = Engine::AudioClip::FromFile(
        "excellent", std::filesystem::path(TR_SOUND_REFERENCE_DIR) / "excellent.ogg");
    ASSERT_TRUE(clip->IsStreamed());
    // Equal rates mean that no resampling takes place, which is what lets the output be compared
    // sample by sample further down.
    ASSERT_EQ(clip->SampleRate(), Rate);
    const std::size_t length = clip->Frames();
    std::vector<std::int16_t> whole(length);
    // Read through a stream of its own, so the voice's playback does not share a read position
    // with this reference copy.
    ASSERT_EQ(clip->OpenStream()->Read(whole), length);

    const auto voice = out->CreateVoice();
    out->SetClip(voice, clip);
    out->SetParams(voice, {1.0f, 1.0f, c.loop});
    // No audio system is here to open the mix for a listener, so the test sets the gain itself.
    out->SetMasterGain(1.0f);
    out->Play(voice);
    const auto total = static_cast<std::size_t>(c.plays * double(length));
    for (std::size_t done = 0; done < total; done += Rate / 30) {  // frames of a 30 Hz game
        out->BeginFrame();
        out->Advance(1.0f / 30.0f);
        // A one-shot must be playing as long as the step ends before the clip does. A clip of
        // 22050 frames, say, would be checked for 14 steps and then left alone, since it may stop
        // in the next.
        if (c.loop || done + Rate / 30 < length) {
            EXPECT_EQ(out->State(voice), Engine::VoiceState::Playing) << "at frame " << done;
        }
    }
    const std::vector<float> sound = out->TakeCaptured();
    ASSERT_GE(sound.size(), total);
    double worst = 0.0;
    const std::size_t heard = c.loop ? total : length;
    for (std::size_t i = 256; i < heard; ++i)  // past the ramp that starts a source
        worst = std::max(worst, std::abs(sound[i] - whole[i % length] / 32768.0));
    EXPECT_LT(worst, 2e-3) << "the stream strays from the clip";
    if (!c.loop) {
        EXPECT_EQ(out->State(voice), Engine::VoiceState::Stopped);
        // Skips 256 frames past the end before asking for silence. The 1.5 plays rendered must
        // reach beyond that point, so the clip has to be longer than 512 frames.
        EXPECT_LT(AudioTest::Peak(std::span(sound).subspan(length + 256)), 1e-4);
    } else {
        // After 3.2 plays the voice stands 0.2 lengths into the clip. Rendering in whole steps can
        // overshoot by up to 1470 frames, 0.033 s, which the tolerance covers.
        EXPECT_NEAR(out->Position(voice), double(total % length) / Rate, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, LoopbackStreamTest,
                         testing::Values(StreamCase{"Looping", true, 3.2},
                                         StreamCase{"Once", false, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackStreamStateTest, PauseHoldsItsPlaceAndStopRewinds) {
    auto out = Engine::CreateLoopbackOutput(Rate);
    const auto clip = Engine::AudioClip::FromFile(
        "music", std::filesystem::path(TR_CONTENT_DIR) / "sounds" / "Quorvane_BGM.ogg");
    const auto voice = out->CreateVoice();
    out->SetClip(voice, clip);
    out->SetMasterGain(1.0f);
    out->Play(voice);
    for (int f = 0; f < 30; ++f) {  // a second: several buffers played out and refilled
        out->BeginFrame();
        out->Advance(1.0f / 30.0f);
    }
    EXPECT_NEAR(out->Position(voice), 1.0, 0.05);
    out->Pause(voice);
    for (int f = 0; f < 10; ++f) {
        out->BeginFrame();
        out->Advance(1.0f / 30.0f);
    }
    EXPECT_EQ(out->State(voice), Engine::VoiceState::Paused);
    EXPECT_NEAR(out->Position(voice), 1.0, 0.05);
    out->Resume(voice);
    out->BeginFrame();
    // One long step instead of fifteen short ones: the stream has to keep up when a single advance
    // covers half a second.
    out->Advance(0.5f);
    EXPECT_EQ(out->State(voice), Engine::VoiceState::Playing);
    EXPECT_NEAR(out->Position(voice), 1.5, 0.05);
    out->Stop(voice);
    EXPECT_EQ(out->State(voice), Engine::VoiceState::Stopped);
    EXPECT_EQ(out->Position(voice), 0.0);
}

}  // namespace
