/*
 * Checks how sound clips are found by name in a folder of WAV files, shared between holders and
 * read from disk, either at once or on first use. The base fixture writes two valid files and one
 * broken one into a temporary folder, and each test builds its own library over them. The derived
 * fixture points the content root at the same folder and stages small JSON scenes, so the clip
 * field of an audio source is resolved through the shared library. Failures are checked by message
 * as well as by type.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/WavFile.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"

namespace {

using Engine::AudioClipLibrary;

class AudioClipLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        // One channel of 4000 samples at 8000 Hz lasts 4000 / 8000 = 0.5 s.
        Write("beep", {8000, 1, std::vector<std::int16_t>(4000, 100)});
        // Samples of both channels are counted together: 44100 values over 2 channels give 22050
        // frames, which is 1.0 s at 22050 Hz.
        Write("duet", {22050, 2, std::vector<std::int16_t>(2 * 22050, -5)});
        std::ofstream(sounds / "broken.wav") << "not audio";
    }
    void Write(const std::string& name, const Engine::WavData& data) {
        std::filesystem::create_directories(sounds);
        Engine::WriteWav(sounds / (name + ".wav"), data);
    }

    TestSupport::TempFolder content;
    // Initialised from the folder above, so it must stay declared after it.
    std::filesystem::path sounds = content.path / "sounds";
};

TEST_F(AudioClipLibraryTest, LoadsByNameOnceAndKeepsTheClip) {
    AudioClipLibrary library(sounds);
    const Engine::AudioClipRef beep = library.Get("beep");
    EXPECT_EQ(beep->Name(), "beep");
    EXPECT_EQ(beep->SampleRate(), 8000);
    EXPECT_EQ(beep->Frames(), 4000u);
    EXPECT_DOUBLE_EQ(beep->Length(), 0.5);
    EXPECT_EQ(library.Get("beep"), beep);  // the very same clip
    // Find reports only what is already loaded; the file exists, yet the result is null until Get
    // reads it.
    EXPECT_EQ(library.Find("duet"), nullptr);

    const auto duet = library.Get("duet");
    EXPECT_EQ(duet->Channels(), 2);
    EXPECT_DOUBLE_EQ(duet->Length(), 1.0);

    library.Clear();
    EXPECT_EQ(library.Find("beep"), nullptr);
    EXPECT_EQ(beep->Frames(), 4000u);  // holders keep their clip
    // The old clip is still held here, so its address cannot be reused and a different pointer
    // proves that the file was loaded anew.
    EXPECT_NE(library.Get("beep"), beep);
}

TEST_F(AudioClipLibraryTest, MissingBrokenAndBadNamesAreRefusedClearly) {
    AudioClipLibrary library(sounds);
    // Turns the outcome of Get into text; a call that wrongly succeeds yields "no error", which
    // matches none of the expectations below.
    const auto message = [&](const std::string& name) -> std::string {
        try {
            library.Get(name);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message("nothing"), (sounds / "nothing.wav").string() + ": not found");
    EXPECT_EQ(message("broken"), (sounds / "broken.wav").string() + ": not a RIFF/WAVE file");
    EXPECT_NE(message("../beep").find("must not contain a path"), std::string::npos);
    EXPECT_NE(message("").find("needs a name"), std::string::npos);
    // A refused name leaves no entry behind.
    EXPECT_EQ(library.Count(), 0u);
}

// What scene files use: the file must be there, and is read when the clip is first used.
TEST_F(AudioClipLibraryTest, AReferenceReadsTheFileOnlyWhenTheClipIsFirstUsed) {
    AudioClipLibrary library(sounds);
    const Engine::AudioClipRef broken = library.Reference("broken");
    // Asking twice gives the same clip even though its file is unreadable, since nothing has been
    // decoded yet.
    EXPECT_EQ(library.Reference("broken"), broken);
    try {
        broken->Load();
        FAIL() << "no error";
    } catch (const Engine::WavError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (sounds / "broken.wav").string() + ": not a RIFF/WAVE file");
    }
    EXPECT_THROW(broken->Frames(), Engine::WavError) << "reported again at the next use";

    const Engine::AudioClipRef beep = library.Reference("beep");
    // Removing the file after the reference is made shows when it is read: had the reference
    // loaded it, Frames would still answer.
    std::filesystem::remove(sounds / "beep.wav");
    EXPECT_THROW(beep->Frames(), Engine::WavError) << "read at its first use, not before";
    // Existence is checked when the reference is made, unlike the contents.
    EXPECT_THROW(library.Reference("nothing"), Engine::WavError);

    const Engine::AudioClipRef duet = library.Reference("duet");
    EXPECT_EQ(duet->Frames(), 22050u);
    EXPECT_FALSE(duet->IsStreamed());
}

TEST_F(AudioClipLibraryTest, LoadAllStopsAtABrokenFileAndLoadsTheRestWhenItIsGone) {
    AudioClipLibrary library(sounds);
    EXPECT_THROW(library.LoadAll(), Engine::WavError);
    std::filesystem::remove(sounds / "broken.wav");
    // The two are beep and duet, the files left once the broken one is removed.
    EXPECT_EQ(library.LoadAll(), 2u);
    EXPECT_NE(library.Find("beep"), nullptr);
    EXPECT_NE(library.Find("duet"), nullptr);
}

// Scene files name clips by text; they come from the content's sounds folder.
class ClipFieldTest : public AudioClipLibraryTest {
protected:
    void SetUp() override {
        // The base set-up writes the sound files that the staged scenes name.
        AudioClipLibraryTest::SetUp();
        Engine::RegisterEngineTypes();
        Engine::Content::SetRoot(content.path);
    }
    // The text is pasted into the JSON unquoted, so a caller passes a whole JSON value: a quoted
    // name, null or a number. The scene comes back staged, and the caller activates it to make its
    // objects findable in the world.
    std::unique_ptr<Engine::Scene> Stage(const std::string& clipJson) {
        const std::string json = R"({"objects": [{"name": "Speaker", "components": [
            {"type": "Engine.AudioSource", "clip": )" +
                                 clipJson + R"(, "volume": 0.25, "pitch": 2, "loop": true,
             "playOnAwake": false}]}]})";
        return Engine::SceneLoader::StageText(world, json, "speaker.json");
    }

    Engine::World world;
};

TEST_F(ClipFieldTest, ASceneSetsTheClipAndTheSourceFields) {
    auto scene = Stage(R"("beep")");
    world.ActivateScene(std::move(scene));
    auto* source = world.FindObjectOfType<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Find loads nothing itself, so the clip it returns was put into the shared library by staging
    // the scene.
    EXPECT_EQ(source->clip, AudioClipLibrary::Shared().Find("beep"));
    EXPECT_EQ(source->volume, 0.25f);
    EXPECT_EQ(source->pitch, 2.0f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);

    // Activating the second scene replaces the first, so the search below meets the new source,
    // whose null clip is accepted as no clip.
    world.ActivateScene(Stage("null"));
    EXPECT_EQ(world.FindObjectOfType<Engine::AudioSource>()->clip, nullptr);
}

TEST_F(ClipFieldTest, AnUnknownClipFailsTheSceneNamingClipAndFile) {
    try {
        // The error comes from staging, before any activation, and must name the scene file, the
        // field and the missing sound.
        Stage(R"("nothing")");
        FAIL() << "no error";
    } catch (const Engine::SceneLoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("speaker.json"), std::string::npos) << what;
        EXPECT_NE(what.find("clip"), std::string::npos) << what;
        EXPECT_NE(what.find("nothing.wav: not found"), std::string::npos) << what;
    }
    // A number is neither a name nor null, so the field refuses it.
    EXPECT_THROW(Stage("3"), Engine::SceneLoadError);
}

}  // namespace
