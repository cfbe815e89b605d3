// The depth variant of the tap handler: the same rules, with every vertical move on local z.
#include <gtest/gtest.h>

#include <vector>

#include "SmallPuzzle.h"
#include "TangleFixture.h"

using namespace Engine;
using Game::RopeGameController;
using TestSupport::SmallPuzzle;

namespace {

struct OffsetCase {
    const char* name;
    bool depth;                     // OnPointerDownH, else OnPointerDown
    glm::vec3 start;                // of the piece "ButtonP"
    std::vector<const char*> taps;  // handed to the handler in turn, each move left to end
    std::vector<glm::vec3> after;   // the piece's local position after each tap
    bool selected;                  // after the last tap
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.name;
}

class DepthVariantTest : public TestSupport::TangleFixture,
                         public testing::WithParamInterface<OffsetCase> {};

TEST_P(DepthVariantTest, MovesTheCoordinateOfItsVariant) {
    const OffsetCase& c = GetParam();
    LoadText(SmallPuzzle::Default().With({"ButtonP", c.start}).With({"CubeR", {4, -3, 0}}).Json());
    auto& game = FindComponent<RopeGameController>("Puzzle");
    Frame();
    for (std::size_t i = 0; i < c.taps.size(); ++i) {
        SceneObject* target = &Find(std::string("Puzzle/") + c.taps[i]);
        if (c.depth)
            game.OnPointerDownH(target);
        else
            game.OnPointerDown(target);
        Frames(20);
        const glm::vec3 p = Find("Puzzle/ButtonP").GetTransform().LocalPosition();
        EXPECT_NEAR(glm::distance(p, c.after[i]), 0.0f, 1e-5f)
            << "after tap " << i << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    EXPECT_EQ(game.IsSelected(), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, DepthVariantTest,
    testing::Values(
        OffsetCase{"LiftOnY", false, {0, 2, 0}, {"ButtonP"}, {{0, 3, 0}}, true},
        OffsetCase{"LiftOnZ", true, {0, 2, 0}, {"ButtonP"}, {{0, 2, -1}}, true},
        OffsetCase{"PushDownOnY", false, {0, 2, -0.5f}, {"ButtonP"}, {{0, 1, -0.5f}}, false},
        OffsetCase{"PushBackOnZ", true, {0, 2, -0.5f}, {"ButtonP"}, {{0, 2, 0.5f}}, false},
        OffsetCase{"PushBackOnZTwice",
                   true,
                   {0, 2, -2},
                   {"ButtonP", "ButtonP"},
                   {{0, 2, -1}, {0, 2, 0}},
                   false},
        OffsetCase{
            "PutBackOnY", false, {0, 2, 0}, {"ButtonP", "ButtonP"}, {{0, 3, 0}, {0, 2, 0}}, false},
        OffsetCase{
            "PutBackOnZ", true, {0, 2, 0}, {"ButtonP", "ButtonP"}, {{0, 2, -1}, {0, 2, 0}}, false},
        OffsetCase{
            "CarryDropsOnY", false, {0, 2, 0}, {"ButtonP", "CubeR"}, {{0, 3, 0}, {4, 2, 0}}, false},
        OffsetCase{"CarryDropsOnZ",
                   true,
                   {0, 2, 0},
                   {"ButtonP", "CubeR"},
                   {{0, 2, -1}, {4, 2, 0}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
