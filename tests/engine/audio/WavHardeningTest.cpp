// WAV files whose header or samples are past what the engine can play or write back, and
// sounds that exist but cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/WavFile.h"
#include "engine/io/ContentLimits.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::WavData;
using Engine::WavError;

const fs::path Fixtures = TR_FIXTURES_DIR "/hardening/wav";

// Returns the message of the WavError that ReadWav throws. If the file is read after all, the
// failure is recorded, and the empty text returned makes the caller's EXPECT_HAS fail too.
std::string Refusal(const fs::path& file) {
    try {
        Engine::ReadWav(file);
    } catch (const WavError& e) {
        return e.what();
    }
    ADD_FAILURE() << file << " was read";
    return {};
}

#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)

TEST(WavHardeningTest, SampleRatesOutsideTheLimitsAreRefused) {
    // 1.4 GHz was accepted, and writing it back overflowed a signed int.
    EXPECT_HAS(Refusal(Fixtures / "rate-1.4GHz.wav"),
               "rate-1.4GHz.wav: sample rate of 1400000000 Hz, outside the limits of 8000 to "
               "192000 Hz");
    EXPECT_HAS(Refusal(Fixtures / "rate-7999.wav"), "sample rate of 7999 Hz, outside");
    const WavData top = Engine::ReadWav(Fixtures / "rate-192000.wav");
    EXPECT_EQ(top.sampleRate, 192000);
    const std::vector<std::uint8_t> bytes = Engine::EncodeWav(top);
    // Bytes 28 to 31 hold the byte rate, after 12 bytes of RIFF header, 8 of chunk header and 8 of
    // encoding, channels and rate. For 16-bit stereo it is 192000 * 2 * 2 = 768000.
    const std::uint32_t byteRate = bytes[28] | bytes[29] << 8 | bytes[30] << 16 | bytes[31] << 24;
    EXPECT_EQ(byteRate, 192000u * 2 * 2);
    EXPECT_EQ(Engine::ParseWav(bytes, "again").samples, top.samples);

    // Only the rate differs from a clip that has just been encoded, so the throw has to come from
    // the rate.
    WavData wild = top;
    wild.sampleRate = 1'400'000'000;
    EXPECT_THROW(Engine::EncodeWav(wild), WavError);
}

TEST(WavHardeningTest, InfiniteFloatSamplesBecomeTheirOwnExtreme) {
    // lround of an infinity once gave the opposite extreme.
    EXPECT_EQ(Engine::ReadWav(Fixtures / "float-infinities.wav").samples,
              (std::vector<std::int16_t>{32767, -32768, 0, 32767, -32768}));
    EXPECT_EQ(Engine::ReadWav(Fixtures / "double-infinities.wav").samples,
              (std::vector<std::int16_t>{32767, -32768}));
}

TEST(WavHardeningTest, ASoundThatCannotBeReadIsNotCalledMissing) {
    TestSupport::TempFolder folder;
    const fs::path sounds = folder.path / "sounds";
    fs::create_directories(sounds);
    // A link loop fails to open as a permission error does: the file is there.
    fs::create_symlink("loop.wav", sounds / "loop.wav");
    fs::create_directories(sounds / "folder.wav");
    std::ofstream(sounds / "huge.wav").close();
    // One byte over the limit: 128 * 1024 * 1024 + 1 = 134217729, the number in the message below.
    // Resizing lengthens the file without the test writing that much itself.
    fs::resize_file(sounds / "huge.wav", Engine::Limits::SoundFileBytes + 1);

    Engine::AudioClipLibrary library(sounds);
    // Yields "no error" when Get succeeds, a text that none of the checks below accepts.
    const auto message = [&](const char* name) {
        try {
            library.Get(name);
        } catch (const WavError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_HAS(message("loop"), "loop.wav: cannot be opened (Too many levels of symbolic links)");
    EXPECT_HAS(message("folder"), "folder.wav: is a folder, not a file");
    EXPECT_HAS(message("huge"),
               "huge.wav: 134217729 bytes, past the limit of 128 MiB for sound files");
    EXPECT_HAS(message("absent"), "absent.wav: not found");
}

TEST(WavHardeningTest, ASoundsFolderWithoutPermissionIsNotCalledMissing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any folder";
    TestSupport::TempFolder folder;
    const fs::path sounds = folder.path / "sounds";
    fs::create_directories(sounds);
    // The file is written while the folder is still open to its owner; once the permissions are
    // gone, nothing can be created in it.
    Engine::WriteWav(sounds / "beep.wav", {8000, 1, {1, 2, 3}});
    fs::permissions(sounds, fs::perms::none);
    Engine::AudioClipLibrary library(sounds);
    try {
        library.Get("beep");
        // ADD_FAILURE lets the test carry on where FAIL would return, so the permissions are still
        // restored below when nothing is thrown.
        ADD_FAILURE() << "the sound was read";
    } catch (const WavError& e) {
        EXPECT_HAS(std::string(e.what()), "beep.wav: cannot be opened (Permission denied)");
    }
    // Loading the whole folder must throw too, rather than treat an unreadable folder as an empty
    // one.
    EXPECT_THROW(library.LoadAll(), WavError);
    // Without this the folder's contents could not be deleted afterwards.
    fs::permissions(sounds, fs::perms::owner_all);
}

}  // namespace
