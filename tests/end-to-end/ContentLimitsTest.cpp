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
    const char* file;  // under tests/fixtures/hardening/scenes; "" for the list written below
    int status;
    const char* message;  // after "FILE: "
};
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
    {"ListPastItsLimit", "", 2,
     "object 'Hider', component Game.HideWhileActive, field \"objHiddenList\": 1025 entries, past "
     "the limit of 0 to 1024"},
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
    fs::path scene = fs::path(TR_FIXTURES_DIR "/hardening/scenes") / c.file;
    if (std::string(c.file).empty()) {
        scene = folder.path / "long-list.json";
        std::string list = "null";
        for (int i = 1; i < 1025; ++i) list += ", null";
        TestSupport::WriteBytes(scene, R"({"objects": [{"name": "Hider", "components": [)"
                                       R"({"type": "Game.HideWhileActive", "objHiddenList": [)" +
                                           list + "]}]}]}");
    }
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
