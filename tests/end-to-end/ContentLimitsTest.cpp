// Counts in the game's scene fields that once made objects or work without bound (a rope of
// 2^31 segments took 22 GB) are refused at load with the loader's message and status 2; a
// puzzle whose lists leave it unsolvable loads, and the load says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct SceneCase {
    const char* name;
    const char* file;  // under tests/fixtures/hardening/scenes, or nullptr: `make` writes one
    int status;
    const char* message;  // after "FILE: "
    std::string (*make)() = nullptr;
};

// Scenes too big to keep as fixtures.
std::string LongList() {
    std::string list = "null";
    for (int i = 1; i < 1025; ++i) list += ", null";
    return R"({"objects": [{"name": "Hider", "components": [)"
           R"({"type": "Game.HideWhileActive", "objHiddenList": [)" +
           list + "]}]}]}";
}
std::string LongLabel() {
    return R"({"objects": [{"name": "Label", "components": [{"type": "Engine.TextLabel", )"
           R"("text": ")" +
           std::string(65537, 'a') + R"("}]}]})";
}
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

const SceneCase Scenes[] = {
    {"RopeOfTwoToThe31Segments", "rope-segments-past-limit.json", 2,
     "object 'Rope', component Game.RopeRenderer, field \"segmentCount\": 2147483647, past the "
     "limit of 1 to 256"},
    {"TenThousandEffectSources", "effect-sources-past-limit.json", 2,
     "object 'Audio', component Game.AudioManager, field \"MaxSE\": 100000, past the limit of 0 "
     "to 64"},
    {"ListPastItsLimit", nullptr, 2,
     "object 'Hider', component Game.HideWhileActive, field \"objHiddenList\": 1025 entries, past "
     "the limit of 0 to 1024",
     &LongList},
    // 4 MB of text took seconds and 400 MB to lay out.
    {"LabelTextPastItsLimit", nullptr, 2,
     "object 'Label', component Engine.TextLabel, field \"text\": 65537 bytes, past the limit of "
     "0 to 65536",
     &LongLabel},
    {"PuzzleWithThreeRopes", "unsolvable-short-rope-list.json", 0,
     "object 'Puzzle', component Game.RopeGameController: ropeList holds 3 ropes, but the "
     "solution test needs 4: the puzzle can never be solved"},
    {"PuzzleWithoutPieces", "unsolvable-empty-move-list.json", 0,
     "object 'Puzzle', component Game.RopeGameController: moveList holds 0 pieces, but a layout "
     "sorts 3"},
};

class SceneContentLimit : public testing::TestWithParam<SceneCase> {
protected:
    TestSupport::TempFolder folder{"tr-limits"};
};

TEST_P(SceneContentLimit, IsReportedAtLoadNamingTheFileObjectComponentAndField) {
    const SceneCase& c = GetParam();
    fs::path scene = folder.path / "scene.json";
    if (c.file)
        scene = fs::path(TR_FIXTURES_DIR "/hardening/scenes") / c.file;
    else
        TestSupport::WriteBytes(scene, c.make());
    // --log: the game switches logging off at launch, and a load that succeeds reports there.
    const auto r = TestSupport::RunGame("--headless --frames 2 --log --scene " + scene.string() +
                                            " --prefs " + (folder.path / "prefs.json").string(),
                                        "", 120);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(scene.string() + ": " + c.message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SceneContentLimit, testing::ValuesIn(Scenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
