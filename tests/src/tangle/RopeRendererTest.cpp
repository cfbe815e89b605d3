// Ropes drawn from their top end to their piece: the chain's ends, its sag, following a moving
// piece, showing and hiding with the rope (and, where asked, the piece with it, or a mark that
// the piece hangs free), and the dark edge behind each rope and its bands.
#include <gtest/gtest.h>

#include "TangleFixture.h"
#include "engine/render/MeshRenderer.h"
#include "src/tangle/RopeRenderer.h"

using namespace Engine;
using Game::RopeRenderer;

namespace {

// A rope under a scaled parent, hanging to a piece beside and below it.
constexpr const char* RopeScene = R"({"objects": [
  {"name": "Board", "position": [1, 1, 1], "rotation": [30, 0, 0], "children": [
    {"name": "Top", "scale": [2, 2, 2], "children": [
      {"name": "Rope", "position": [0, 2, 0], "components": [
        {"type": "Game.RopeRenderer", "objEnd": {"ref": "Board/Piece"}, "endOffset": [0, 0.5, 0],
         "segmentCount": 8, "sag": 0.2, "thickness": 0.1}]},
      {"name": "Shy", "active": false, "components": [
        {"type": "Game.RopeRenderer", "objEnd": {"ref": "Board/Extra"}, "isPieceShownWithRope": true}]},
      {"name": "Edged", "components": [
        {"type": "Game.RopeRenderer", "objEnd": {"ref": "Board/Piece"}, "segmentCount": 6,
         "thickness": 0.1, "color": "#E53935", "outlineWidth": 1.5, "outlineDepth": 0.1,
         "stripeEvery": 3, "stripeColor": "#FFFFFF",
         "objShownWithoutRope": {"ref": "Board/Piece/Loose"}}]}]},
    {"name": "Piece", "position": [3, -2, 0], "children": [{"name": "Loose", "active": false}]},
    {"name": "Extra", "active": false}]}]})";

// Each test starts from RopeScene after one frame, so the rope is already laid out. In the board's
// space it hangs from (0, 4, 0), its local (0, 2, 0) doubled by the scale of Top, to (3, -1.5, 0),
// the piece plus its end offset. The tilted board and the scaled parent make a mix-up of local,
// board and world space show as a wrong point.
class RopeRendererTest : public TestSupport::TangleFixture {
protected:
    // The base SetUp has to run first, because it registers the component types that the scene
    // text names. The frame comes last, since several tests read rope points without stepping the
    // world themselves.
    void SetUp() override {
        TangleFixture::SetUp();
        LoadText(RopeScene);
        rope = &FindComponent<RopeRenderer>("Board/Top/Rope");
        Frame();
    }
    // Repeats the endOffset written in RopeScene, so the two must change together. The offset
    // passes through the piece's whole transform and therefore tilts with the board.
    glm::vec3 PieceEnd() { return Find("Board/Piece").GetTransform().TransformPoint({0, 0.5f, 0}); }
    static void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
        EXPECT_LT(glm::distance(a, b), 1e-4f) << what;
    }
    // Counts by activity in the hierarchy, so hiding the rope object gives 0 whatever the
    // segments' own flags say. This rope sets no outline in the scene, so the meshes counted are
    // its segments.
    int ActiveSegments() {
        int n = 0;
        for (Transform* t : Find("Board/Top/Rope").GetTransform().Children())
            n += t->Owner().ActiveInHierarchy() && t->Owner().GetComponent<MeshRenderer>() ? 1 : 0;
        return n;
    }

    RopeRenderer* rope = nullptr;
};

TEST_F(RopeRendererTest, RunsFromItsTopEndToItsPieceAndFollowsIt) {
    // Eight segments have nine points, which makes index 8 the bottom end. The assert stops the
    // test before a shorter list is read at that index.
    ASSERT_EQ(rope->PointCount(), 9u);
    EXPECT_EQ(ActiveSegments(), 8);
    ExpectNear(rope->WorldPoint(0), Find("Board/Top/Rope").GetTransform().Position(), "top");
    ExpectNear(rope->WorldPoint(8), PieceEnd(), "bottom");

    Find("Board/Piece").GetTransform().SetLocalPosition({-2, 1, 0.5f});  // lifted and carried
    Frame();
    ExpectNear(rope->WorldPoint(8), PieceEnd(), "bottom after the move");
}

TEST_F(RopeRendererTest, SagsBelowTheStraightLineInTheBoardsPlane) {
    const Transform& board = Find("Board").GetTransform();
    const glm::vec3 top = board.InverseTransformPoint(rope->WorldPoint(0));
    const glm::vec3 mid = board.InverseTransformPoint(rope->WorldPoint(4));
    const glm::vec3 bottom = board.InverseTransformPoint(rope->WorldPoint(8));
    // In board space the ends are at y 4 and -1.5, so the straight middle is at 1.25 and the
    // rope's middle has to lie below 1.2. Its x must stay at 1.5, halfway between 0 and 3.
    EXPECT_LT(mid.y, (top.y + bottom.y) * 0.5f - 0.05f);
    EXPECT_NEAR(mid.x, (top.x + bottom.x) * 0.5f, 1e-4f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-4f) << "the sag stays in the board's plane";

    Find("Board/Piece").GetTransform().SetLocalPosition({0, -2, 0});  // straight below
    Frame();
    const glm::vec3 straight = board.InverseTransformPoint(rope->WorldPoint(4));
    EXPECT_NEAR(straight.x, 0.0f, 1e-4f) << "a hanging rope does not bow";
}

TEST_F(RopeRendererTest, ShowsAndHidesWithTheRopeAndHidesWithoutAPiece) {
    Find("Board/Top/Rope").SetActive(false);
    // Read without a frame in between: hiding takes effect at once, while showing again is checked
    // after a frame.
    EXPECT_EQ(ActiveSegments(), 0);
    Find("Board/Top/Rope").SetActive(true);
    Frame();
    EXPECT_EQ(ActiveSegments(), 8);

    // The rope object itself stays active here, so a count of 0 can only come from the renderer
    // hiding its segments.
    world.DestroyImmediate(Find("Board/Piece"));
    Frame();
    EXPECT_FALSE(rope->IsDrawn());
    EXPECT_EQ(ActiveSegments(), 0);
}

TEST_F(RopeRendererTest, APieceShownWithItsRopeFollowsTheRopesActivity) {
    SceneObject& shy = Find("Board/Top/Shy");
    SceneObject& extra = Find("Board/Extra");
    shy.SetActive(true);
    // No frame runs between the switch and the check, so the piece has to change within SetActive
    // itself.
    EXPECT_TRUE(extra.ActiveSelf());
    shy.SetActive(false);
    EXPECT_FALSE(extra.ActiveSelf());
    EXPECT_TRUE(Find("Board/Piece").ActiveSelf()) << "other ropes leave their pieces alone";
}

TEST_F(RopeRendererTest, AnEdgeLiesBehindEachSegmentAndBandsMarkThePattern) {
    std::vector<const SceneObject*> segments, edges;
    // Index i pairs a segment with its edge only if both kinds are created in the same order along
    // the rope.
    for (Transform* t : Find("Board/Top/Edged").GetTransform().Children())
        (t->Owner().name == "Edge" ? edges : segments).push_back(&t->Owner());
    ASSERT_EQ(segments.size(), 6u);
    ASSERT_EQ(edges.size(), 6u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Transform& s = segments[i]->GetTransform();
        const Transform& e = edges[i]->GetTransform();
        EXPECT_NEAR(e.LocalPosition().z - s.LocalPosition().z, 0.1f, 1e-5f) << "behind " << i;
        // Thickness is a world size: 1.5 * 0.1 = 0.15, divided by the parent's scale of 2, gives a
        // local 0.075. The depth checked above is a plain local 0.1 and is not divided.
        EXPECT_NEAR(e.LocalScale().x, 1.5f * 0.1f / 2.0f, 1e-5f) << "thicker " << i;
        EXPECT_LT(edges[i]->GetComponent<MeshRenderer>()->material.color.r, 0.6f) << "darker";
        // With stripeEvery 3, segments 1 and 4 of the six are white. The rope's own red has a
        // green part far below 0.9, so green tells the two apart.
        const bool band = i % 3 == 1;
        EXPECT_EQ(segments[i]->GetComponent<MeshRenderer>()->material.color.g > 0.9f, band) << i;
    }
    // Two ropes hang to this piece, but the mark follows just the one that names it: it appears
    // below although the other rope is still shown.
    EXPECT_FALSE(Find("Board/Piece/Loose").ActiveSelf());
    Find("Board/Top/Edged").SetActive(false);
    EXPECT_TRUE(Find("Board/Piece/Loose").ActiveSelf()) << "the piece hangs free: it says so";
    Find("Board/Top/Edged").SetActive(true);
    EXPECT_FALSE(Find("Board/Piece/Loose").ActiveSelf());
}

}  // namespace

// Shy starts inactive and sets no segment count, so the default of 12 applies. Preparing twice
// must not double the children, and the 12 segments must be reused when the rope is shown, giving
// 13 points.
TEST_F(RopeRendererTest, APreparedRopeWaitsHiddenWithItsSegmentsAndMakesNoMoreWhenShown) {
    SceneObject& shy = Find("Board/Top/Shy");
    RopeRenderer& waiting = *shy.GetComponent<RopeRenderer>();
    waiting.Prepare();
    waiting.Prepare();
    const Transform& t = shy.GetTransform();
    ASSERT_EQ(t.ChildCount(), 12u) << "the default count, made once";
    for (Transform* segment : t.Children()) EXPECT_FALSE(segment->Owner().ActiveInHierarchy());

    shy.SetActive(true);
    Frame();
    EXPECT_EQ(t.ChildCount(), 12u) << "its first frame made no more";
    ASSERT_EQ(waiting.PointCount(), 13u);
    ExpectNear(waiting.WorldPoint(12), Find("Board/Extra").GetTransform().Position(), "bottom");
    for (Transform* segment : t.Children()) EXPECT_TRUE(segment->Owner().ActiveInHierarchy());
}
