/*
 * Checks how the audio manager plays music and effects by name or index through AudioSource
 * components on its own object. The fixture puts an audio system with a null output on the loop,
 * so running frames moves playback on without a sound device. MakeManager fills the clip lists
 * before the manager wakes, and the tests then read the object's sources: the first carries the
 * music, the later ones the effects. Refused or unplayable sounds are followed through exceptions,
 * the captured log and the trace.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/trace/Trace.h"
#include "src/ui/AudioManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::AudioManager;

namespace {

// A clip of one constant sample value, where just the name and the length matter: 0.5 seconds at a
// rate of 8000 makes 4000 samples.
AudioClipRef Clip(const std::string& name, double seconds) {
    const int rate = 8000;
    return std::make_shared<AudioClip>(
        name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 1000));
}

class AudioManagerTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override { loop.AddSystem(audio); }
    // The audio system is a member of this class and is destroyed before the base fixture's loop,
    // so the loop must let go of it first.
    void TearDown() override { loop.RemoveSystem(audio); }

    // A manager made the way a scene makes it: fields first, then the creation hook.
    AudioManager& MakeManager(const std::string& name = "Audio") {
        SceneObject& o = Make(name);
        // On an inactive object the creation hook waits, so the manager does not wake with empty
        // lists; SetActive(true) below runs it.
        o.SetActive(false);
        auto& m = o.AddComponent<AudioManager>();
        // The clips are read from the fixture's members at this moment, so a test that wants other
        // clips must replace them before it calls MakeManager.
        m.BGMList = {bgm, other};
        // Two entries share the name "excellent", the first of 0.5 seconds and the last of 5, for
        // the test of duplicate names.
        m.SEList = {excellent, cheer, Clip("excellent", 5.0)};
        o.SetActive(true);
        return m;
    }
    std::vector<AudioSource*> Sources(AudioManager& m) {
        return m.Owner().GetComponents<AudioSource>();
    }

    AudioSystem audio{CreateNullAudioOutput()};
    AudioClipRef bgm = Clip("Quorvane_BGM", 20.0);
    AudioClipRef other = Clip("GizaGiza", 20.0);
    AudioClipRef excellent = Clip("excellent", 0.5);
    AudioClipRef cheer = Clip("cheer", 1.5);
};

TEST_F(AudioManagerTest, EffectsAreCappedAndIdleSourcesReused) {
    AudioManager& m = MakeManager();
    m.MaxSE = 3;
    ASSERT_EQ(Sources(m).size(), 1u) << "only the music source after creation";
    TestSupport::LogCapture log;
    for (int i = 0; i < 3; ++i) m.PlaySE("cheer", 1.0f);
    EXPECT_EQ(Sources(m).size(), 4u);
    m.PlaySE("cheer", 1.0f);
    EXPECT_EQ(Sources(m).size(), 4u) << "no source beyond the cap";
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("full"));
    // A frame is a thirtieth of a second, so 60 frames outlast the 1.5 seconds of a cheer.
    Frames(60);  // two seconds: every cheer has ended
    m.PlaySE("excellent", 0.7f);
    EXPECT_EQ(Sources(m).size(), 4u) << "an ended source is reused";
    // The first idle effect source is taken, right after the music at index 0, and it gets the new
    // call's volume.
    EXPECT_TRUE(Sources(m)[1]->IsPlaying());
    EXPECT_FLOAT_EQ(Sources(m)[1]->volume, 0.7f);
}

// The sources made with the manager cover the cap it had then; a cap raised later still adds
// sources up to the new one, each on the manager's object.
TEST_F(AudioManagerTest, ACapRaisedAfterCreationStillAddsSources) {
    AudioManager& m = MakeManager();
    m.MaxSE = 12;
    TestSupport::LogCapture log;
    // No frame runs between the calls, so no cheer can end and free its source: twelve effects and
    // the music make 13 sources.
    for (int i = 0; i < 12; ++i) m.PlaySE("cheer", 1.0f);
    auto s = Sources(m);
    ASSERT_EQ(s.size(), 13u);
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_TRUE(s[i]->IsPlaying()) << i;
    EXPECT_TRUE(log.lines.empty());
    m.PlaySE("cheer", 1.0f);
    EXPECT_EQ(Sources(m).size(), 13u);
    EXPECT_TRUE(log.Contains("full"));
}

TEST_F(AudioManagerTest, APausedSourceIsFreeForTheNextEffect) {
    AudioManager& m = MakeManager();
    m.PlaySE("cheer", 1.0f);
    m.PlaySE("cheer", 1.0f);
    m.PauseSE();
    m.PlaySE("excellent", 1.0f);
    auto s = Sources(m);
    ASSERT_EQ(s.size(), 3u);
    // Both effect sources were paused. The new effect takes the first and replaces its clip, so no
    // third effect source is added.
    EXPECT_EQ(s[1]->clip, excellent);
    EXPECT_TRUE(s[1]->IsPlaying());
    EXPECT_TRUE(s[2]->IsPaused()) << "the other paused source stays paused";
}

TEST_F(AudioManagerTest, TheSameMusicTwiceChangesNothing) {
    AudioManager& m = MakeManager();
    m.PlayBGM("Quorvane_BGM", 0.5f, true);
    AudioSource* music = Sources(m)[0];
    Frames(30);
    const double at = music->Time();
    // While the clip of that name is set and not stopped, the whole call is ignored, its volume
    // and loop flag included. BgmVolume is the way to change the volume of running music.
    m.PlayBGM("Quorvane_BGM", 0.9f, false);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->loop);
    EXPECT_DOUBLE_EQ(music->Time(), at) << "not restarted";
    m.BgmVolume(0.2f);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);

    m.PauseBGM();
    m.PlayBGM("Quorvane_BGM", 0.5f, true);
    EXPECT_TRUE(music->IsPaused()) << "a paused clip of the same name stays paused";
    m.UnPauseBGM();
    EXPECT_TRUE(music->IsPlaying());

    // Stopping is what lets the same name start again, now with the new volume and loop flag.
    m.StopBGM();
    m.PlayBGM("Quorvane_BGM", 0.3f, false);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_FALSE(music->loop);
    EXPECT_LT(music->Time(), at) << "started from the beginning";
}

TEST_F(AudioManagerTest, TheFirstClipOfANameWinsForEveryIndex) {
    AudioManager& m = MakeManager();
    // Index 2 holds the 5-second "excellent", yet the clip at index 0 plays: an index leads to a
    // name, and the name to its first clip. Index 3 is past the three entries and throws.
    m.PlaySE(2, 1.0f);
    EXPECT_EQ(Sources(m)[1]->clip, excellent);
    EXPECT_THROW(m.PlaySE(3, 1.0f), std::out_of_range);
}

TEST_F(AudioManagerTest, UnknownNamesRaiseAndChangeNothing) {
    AudioManager& m = MakeManager();
    try {
        m.PlaySE("boing", 1.0f);
        FAIL();
    } catch (const Game::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "boing not found");
        EXPECT_EQ(e.ParamName(), "seName");
    }
    // The name is looked up before a source is added, so the failed call leaves just the music
    // source.
    EXPECT_EQ(Sources(m).size(), 1u);
    try {
        m.PlayBGM("Nope", 1.0f, true);
        FAIL();
    } catch (const Game::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Nope not found");
        EXPECT_EQ(e.ParamName(), "bgmName");
    }
}

// Known names whose files cannot be played: the caller goes on, the sources stay silent, the
// trace says so each time and the log once for each clip.
TEST_F(AudioManagerTest, AKnownClipThatCannotPlayThrowsNothing) {
    TestSupport::TempFolder folder("broken-sounds");
    TestSupport::WriteBytes(folder / "excellent.wav", "no sound here");
    TestSupport::WriteBytes(folder / "Quorvane_BGM.ogg", "nor here");
    // Loading a bad file does not throw here; the failure shows when the clip is played. Both
    // members are replaced before MakeManager copies them into the lists.
    excellent = AudioClip::FromFile("excellent", folder / "excellent.wav");
    bgm = AudioClip::FromFile("Quorvane_BGM", folder / "Quorvane_BGM.ogg");
    AudioManager& m = MakeManager();
    TestSupport::LogCapture log;
    Trace::Open(folder / "trace.jsonl");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(m.PlaySE("excellent", 1.0f));
        EXPECT_NO_THROW(m.PlaySE(0, 1.0f));
        EXPECT_NO_THROW(m.PlayBGM("Quorvane_BGM", 0.5f, true));
        Frames(2);
    }
    Trace::Close();
    for (AudioSource* s : Sources(m)) EXPECT_FALSE(s->IsPlaying());
    EXPECT_THROW(m.PlaySE("boing", 1.0f), Game::ArgumentError) << "unknown names still raise";
    m.PlaySE("cheer", 1.0f);
    EXPECT_TRUE(Sources(m).back()->IsPlaying()) << "the other sounds play on";

    const std::string trace = TestSupport::ReadBytes(folder / "trace.jsonl");
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (auto at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
            ++n;
        return n;
    };
    // Three rounds with two calls each, by name and by index 0, reach the same clip: 3 x 2 = 6
    // trace lines.
    EXPECT_EQ(count("\"event\":\"sound_failed\",\"name\":\"excellent\""), 6) << trace;
    EXPECT_EQ(count("\"event\":\"sound_failed\",\"name\":\"Quorvane_BGM\""), 1)
        << "the music is set once, and not tried again";
    // The closing quote in the pattern keeps "sound_failed" from matching. The cheer that did play
    // came after the trace was closed, so it is not counted.
    EXPECT_EQ(count("\"event\":\"sound\""), 0);
    EXPECT_EQ(log.lines.size(), 2u) << "one line for each clip";
    EXPECT_TRUE(log.Contains("excellent.wav: not a RIFF/WAVE file"));
    EXPECT_TRUE(log.Contains("Quorvane_BGM.ogg: not an Ogg Vorbis file"));
}

TEST_F(AudioManagerTest, AListenerIsAddedOnlyWhenNoneIsEnabled) {
    SceneObject& camera = Make("Camera");
    AudioListener& listener = camera.AddComponent<AudioListener>();
    listener.SetEnabled(false);
    AudioManager& m = MakeManager();
    EXPECT_NE(m.GetComponent<AudioListener>(), nullptr) << "the only listener was disabled";

    // The first manager must go at once, along with the listener it added; otherwise the second
    // would be a duplicate and would find a listener already there.
    world.DestroyImmediate(m.Owner());
    listener.SetEnabled(true);
    AudioManager& n = MakeManager("Audio2");
    EXPECT_EQ(n.GetComponent<AudioListener>(), nullptr);
}

TEST_F(AudioManagerTest, ItSurvivesASceneLoadAndADuplicateRemovesItself) {
    AudioManager& m = MakeManager();
    Link<AudioManager> link = &m;
    world.ActivateScene(world.NewStagingScene("next"));
    EXPECT_NE(link, nullptr);
    TestSupport::LogCapture log;
    AudioManager& copy = MakeManager("Copy");
    // The copy is destroyed by the end of the frame, so the test asks the link, which turns null,
    // and does not touch the reference again.
    Link<AudioManager> copyLink = &copy;
    Frame();
    EXPECT_EQ(copyLink, nullptr);
    EXPECT_EQ(AudioManager::Instance(), &m);
    EXPECT_TRUE(log.Contains("Audio"));
}

}  // namespace
