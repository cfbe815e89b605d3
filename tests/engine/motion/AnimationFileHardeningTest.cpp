// Animation files with numbers past a double or a float: each is refused with a message that
// starts with the file and names the member.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/Content.h"
#include "engine/motion/AnimationLibrary.h"

namespace {

using Engine::AnimationFileError;
using Engine::AnimationLibrary;
using Engine::Content;

struct BrokenAnimation {
    const char* name;  // under tests/fixtures/hardening/anim
    bool controller;
    const char* message;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const BrokenAnimation& c, std::ostream* os) {
    *os << c.name;
}

class AnimationFileHardeningTest : public testing::TestWithParam<BrokenAnimation> {
protected:
    void SetUp() override { Content::SetRoot(TR_FIXTURES_DIR "/hardening"); }

private:
};

TEST_P(AnimationFileHardeningTest, IsRefusedNamingTheFile) {
    const BrokenAnimation& c = GetParam();
    const std::string file = TR_FIXTURES_DIR "/hardening/anim/" + std::string(c.name) +
                             (c.controller ? ".controller.json" : ".clip.json");
    try {
        if (c.controller)
            AnimationLibrary::LoadController(c.name);
        else
            AnimationLibrary::LoadClip(c.name);
        FAIL() << c.name << " loaded";
    } catch (const AnimationFileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

const BrokenAnimation BrokenAnimations[] = {
    // Once a range error that escaped with no file named.
    {"overflow-length", false,
     "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
    {"overflow-key", false, "not valid JSON: [json.exception.out_of_range.406]"},
    {"overflow-speed", true, "not valid JSON: [json.exception.out_of_range.406]"},
    {"broken-clip", true,
     "states[0] \"Idle\": clip \"overflow-key\": " TR_FIXTURES_DIR
     "/hardening/anim/overflow-key.clip.json: not valid JSON"},
    // Past a float: once an infinity in the pose.
    {"float-range", false,
     "tracks[0] (\"\" position.x): key 1: value: the number 1e+300 is past the range of a "
     "float"},
};

INSTANTIATE_TEST_SUITE_P(Table, AnimationFileHardeningTest, testing::ValuesIn(BrokenAnimations),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(AnimationNameTest, ANameWithAControlCharacterIsNoFileName) {
    try {
        AnimationLibrary::LoadClip(std::string("fine\0.clip.json", 15));
        FAIL();
    } catch (const AnimationFileError& e) {
        EXPECT_NE(std::string(e.what()).find("\"fine\\x00.clip.json\" is not a name of a file"),
                  std::string::npos)
            << e.what();
    }
}

TEST(AnimationRangeTest, TheLargestFloatIsStillANumber) {
    Content::SetRoot(TR_FIXTURES_DIR "/hardening");
    EXPECT_FLOAT_EQ(AnimationLibrary::LoadController("fast")->states[0].speed, 3e38f);
}

}  // namespace
