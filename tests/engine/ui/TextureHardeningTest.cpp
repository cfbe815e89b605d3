// Pictures named by scene files: only paths below the content folder, only PNG, and the size
// read from the header before any pixel is decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/backends/ImageFile.h"
#include "engine/io/Content.h"
#include "engine/render/PngFile.h"
#include "engine/ui/UiTextures.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::Content;
using Engine::UiTextures;
using TestSupport::WriteBytes;

// A PNG signature and header chunk announcing a picture, with nothing after it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the text contains zero bytes, at the first of which the
    // constructor would otherwise stop: 8 bytes of signature, 4 of chunk length and 4 of chunk
    // name.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its numbers with the highest byte first, so 20000, which is 0x4E20, is written as
    // 00 00 4E 20.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift);
    return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

class TextureHardeningTest : public testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(root);
        fs::create_directories(root / "textures");
        Engine::SavePng(Engine::Image(2, 2), root / "textures" / "hardening-fine.png");
        // A valid picture one level above the content folder: when it is refused, the reason can
        // only be where it lies.
        Engine::SavePng(Engine::Image(2, 2), folder.path / "outside.png");
    }

    // Hands back the message of the expected error so that the caller can search it. A load that
    // succeeds is recorded as a failure here, with the path.
    std::string Refusal(const std::string& path) {
        try {
            UiTextures::Load(path);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        ADD_FAILURE() << path << " was loaded";
        return {};
    }

    TestSupport::TempFolder folder;
    // Must stay below folder, since members are initialized in the order of their declaration and
    // this one reads folder.path.
    const fs::path root = folder.path / "content";

private:
};

// The text is evaluated a second time when the check fails, to print it. A Refusal passed in then
// loads the path again, so the argument has to be repeatable.
#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)

TEST_F(TextureHardeningTest, OnlyPathsBelowTheContentFolder) {
    fs::create_symlink(folder.path / "outside.png", root / "textures" / "hardening-link.png");
    EXPECT_NO_THROW(UiTextures::Load("textures/hardening-fine.png"));
    // Absolute paths were once read from anywhere.
    EXPECT_HAS(Refusal((folder.path / "outside.png").string()),
               "outside.png\": not a path below the content folder");
    EXPECT_HAS(Refusal("../outside.png"), "not a path below the content folder");
    // Up to the zero byte this names the picture that loads above, so a path cut off there would
    // be accepted. The length of 29 keeps the zero and the letter after it.
    EXPECT_HAS(Refusal(std::string("textures/hardening-fine.png\0x", 29)),
               "texture \"textures/hardening-fine.png\\x00x\": not a path below");
    EXPECT_HAS(Refusal("textures/hardening-link.png"), "links outside the content folder");
    // The link names itself, so following it never reaches a file. The bracketed words expected
    // below are the system's own text for that error.
    fs::create_symlink("hardening-loop.png", root / "textures" / "hardening-loop.png");
    EXPECT_HAS(Refusal("textures/hardening-loop.png"),
               "hardening-loop.png: cannot be looked at (Too many levels of symbolic links)");
}

TEST_F(TextureHardeningTest, TheSizeIsCheckedBeforeDecoding) {
    // Once 2.4 GB and seconds of work for a few bytes.
    WriteBytes(root / "textures" / "hardening-huge.png", PngHeader(20'000, 30'000));
    EXPECT_HAS(Refusal("textures/hardening-huge.png"),
               "hardening-huge.png: 20000 x 30000 pixels, past the limit of 4096 pixels a side");
    // One pixel too wide but only one high: the limit holds for each side and not for the number
    // of pixels.
    Engine::SavePng(Engine::Image(4097, 1), root / "textures" / "hardening-wide.png");
    EXPECT_HAS(Refusal("textures/hardening-wide.png"), "4097 x 1 pixels, past the limit");
    Engine::SavePng(Engine::Image(4096, 1), root / "textures" / "hardening-edge.png");
    EXPECT_EQ(UiTextures::Load("textures/hardening-edge.png")->Width(), 4096);
}

TEST(PngChunkTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    // Found by fuzzing: the decoder reserved the 2 GB that a chunk announced.
    const std::string file = TR_FUZZ_CORPUS_DIR "/image/chunk-length-past-the-end.png";
    try {
        // Reads the file directly instead of through UiTextures, so no content folder has to be
        // set up.
        Engine::ReadPngFile(file);
        ADD_FAILURE() << "the picture was decoded";
    } catch (const std::runtime_error& e) {
        EXPECT_HAS(std::string(e.what()), "runs past the end of the file");
    }
}

TEST_F(TextureHardeningTest, OnlyPngIsRead) {
    WriteBytes(root / "textures" / "hardening-dot.gif",
               std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\x01\0\x01\0\0"
                           "\x02\x02\x44\x01\0;",
                           35));
    EXPECT_HAS(Refusal("textures/hardening-dot.gif"), "not a PNG picture");
}

}  // namespace
