// Hostile sound files (tests/fixtures/hardening/ogg, made by make-fixtures.py there) as the
// game meets them: each is refused with the file and the reason before the decoder sizes
// anything from it, or plays to an end, and a rewind gives the same again. A clip that fails
// leaves its source silent, is logged once and is not opened again, however often it is
// played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/OggVorbis.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Engine::WavError;

const fs::path Fixtures = fs::path(TR_FIXTURES_DIR) / "hardening" / "ogg";

struct HostileCase {
    const char* file;
    const char* refusal;  // part of the message; none: it plays
    std::size_t frames;   // what it plays
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file; }
};

const HostileCase HostileCases[] = {
    {"base.ogg", nullptr, 44100},
    {"comment-count.ogg", "2147483632 comments, past the limit of 1024", 0},
    {"vendor-length.ogg", "a vendor text of 4294967040 bytes in a comment header of 96", 0},
    {"huge-comment.ogg", "Vorbis headers of more than 1 MiB", 0},
    {"huge-packet.ogg", "a packet of more than 1 MiB", 0},
    {"huge-codebook.ogg", "codebooks that take more than 32 MiB", 0},
    {"six-channels.ogg", "6 channels; clips are mono or stereo", 0},
    {"headers-only.ogg", "holds no sound", 0},
    {"huge-length.ogg", "a length of 4611686018427387904 frames, more than its 14053 bytes", 0},
    {"chained.ogg", "holds more than one stream", 0},
    // Damaged audio plays what can be decoded: up to the cut, around the page that is missing
    // or fails its checksum, up to stray bytes.
    {"cut-page.ogg", nullptr, 17536},
    {"hole.ogg", nullptr, 26368},
    {"bad-checksum.ogg", nullptr, 26368},
    {"garbage.ogg", nullptr, 17536},
};

std::string Name(const testing::TestParamInfo<HostileCase>& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::size_t ReadToEnd(Engine::OggStream& stream) {
    std::vector<std::int16_t> piece(3001 * static_cast<std::size_t>(stream.Format().channels));
    std::size_t frames = 0;
    while (const std::size_t got = stream.Read(piece)) frames += got;
    return frames;
}

class HostileOggTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileOggTest, IsRefusedNamingTheReasonOrPlaysToAnEnd) {
    const HostileCase& c = GetParam();
    const fs::path file = Fixtures / c.file;
    if (c.refusal) {
        try {
            Engine::OggStream stream(file);
            ADD_FAILURE() << "opened";
        } catch (const WavError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
        return;
    }
    Engine::OggStream stream(file);
    EXPECT_EQ(ReadToEnd(stream), c.frames);
    stream.Rewind();
    EXPECT_EQ(ReadToEnd(stream), c.frames) << "the same after a rewind";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileOggTest, testing::ValuesIn(HostileCases), Name);

// Each file as looping music on a real mixer: nothing throws; a refused one is silent and
// logged once, a damaged one sounds.
class HostileOggPlayTest : public AudioTest::AudioFixture,
                           public testing::WithParamInterface<HostileCase> {
protected:
    HostileOggPlayTest() : AudioFixture(Engine::CreateLoopbackOutput(44100)) {}
};

TEST_P(HostileOggPlayTest, LoopsOnAMixerOrStaysSilentWithOneReport) {
    const HostileCase& c = GetParam();
    TestSupport::LogCapture log;
    Listener();
    auto clip = Engine::AudioClip::FromFile("music", Fixtures / c.file);
    Engine::AudioSource& source = Source(clip);
    source.loop = true;
    auto& loopback = static_cast<Engine::LoopbackAudioOutput&>(system->Output());
    loopback.TakeCaptured();
    for (int i = 0; i < 3; ++i) {
        source.Play();
        Frames(70);  // past the end of each file, so that the loop's rewind is met
    }
    const std::vector<float> sound = loopback.TakeCaptured();
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.message.find(c.file) != std::string::npos) ++reports;
    if (c.refusal) {
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_LT(AudioTest::Peak(sound), 1e-4);
        EXPECT_EQ(reports, 1);
        EXPECT_NE(clip->Failure().find(c.refusal), std::string::npos) << clip->Failure();
    } else {
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_GT(AudioTest::Rms(sound), 0.01);
        EXPECT_EQ(reports, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileOggPlayTest, testing::ValuesIn(HostileCases), Name);

// --- a clip that fails ------------------------------------------------------------------------

struct FailCase {
    const char* name;
    const char* file;  // written as broken
    bool loopback;     // else the headless output
    friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
};

class FailingClipTest : public AudioTest::AudioFixture,
                        public testing::WithParamInterface<FailCase> {
protected:
    FailingClipTest()
        : AudioFixture(GetParam().loopback ? std::unique_ptr<Engine::AudioOutput>(
                                                 Engine::CreateLoopbackOutput(44100))
                                           : Engine::CreateNullAudioOutput()) {}
};

TEST_P(FailingClipTest, IsReportedOnceAndNotOpenedAgain) {
    const FailCase& c = GetParam();
    TestSupport::TempFolder folder("failing-clip");
    const fs::path file = folder / c.file;
    fs::copy_file(Fixtures / "comment-count.ogg", file);  // broken as Ogg and as WAV
    TestSupport::LogCapture log;
    Listener();
    auto clip = Engine::AudioClip::FromFile("sound", file);
    Engine::AudioSource& source = Source(clip);
    source.loop = true;
    source.Play();
    Frames(3);
    EXPECT_FALSE(source.IsPlaying());
    const std::string failure = clip->Failure();
    EXPECT_EQ(failure.rfind(file.string() + ": ", 0), 0u) << failure;

    // Made good on disk: the clip keeps its failure rather than read the file again.
    fs::copy_file(Fixtures / "base.ogg", file, fs::copy_options::overwrite_existing);
    for (int i = 0; i < 5; ++i) {
        source.Play();
        Frames(2);
    }
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(clip->Failure(), failure);
    EXPECT_THROW(clip->OpenStream(), WavError);
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.message.find(file.string()) != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Clips, FailingClipTest,
                         testing::Values(FailCase{"OggOnAMixer", "x.ogg", true},
                                         FailCase{"WavOnAMixer", "x.wav", true},
                                         FailCase{"OggHeadless", "x.ogg", false},
                                         FailCase{"WavHeadless", "x.wav", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
