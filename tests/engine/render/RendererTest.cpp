// The renderer's frame, seen through the recording null backend: what each camera draws,
// in which order, with which light, and what the UI pass adds.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/backends/null/NullRenderBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiPass.h"
#include "support/WorldFixture.h"

namespace {

using namespace Engine;

// Runs a real renderer inside the fixture's loop over a backend that records what it is given, so
// a test sets up objects, runs a frame and reads the recorded passes, lighting and UI vertices.
// Scene tests cover culling, camera and item order, level of detail and light choice. UI tests
// register drawers with the UI pass and check the quads that arrive. The batch tests at the end
// need no world and feed a batch directly.
class RendererTest : public TestSupport::WorldFixture {
protected:
    RendererTest() {
        auto backend = std::make_unique<NullRenderBackend>(true);
        // The raw pointer is taken before the move because the renderer owns the backend from then
        // on; it stays valid as long as the renderer does.
        _backend = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
        loop.AddSystem(*renderer);
    }
    // The loop belongs to the base fixture and outlives this class's members, so the renderer has
    // to leave it before its own destruction.
    ~RendererTest() override { loop.RemoveSystem(*renderer); }

    Camera& MakeCamera(float depth = 0.0f) {
        Camera& c = Make("Camera").AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // Material{color} leaves the other material settings at their defaults; an alpha below 1 puts
    // the item in the transparent list.
    MeshRenderer& MakeRenderer(const char* name, glm::vec3 position, Color color = Color::White(),
                               PrimitiveType type = PrimitiveType::Box) {
        SceneObject& o = Make(name);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(type, Material{color});
    }
    // Describes the latest frame, so call it after Frame().
    const NullRenderBackend::RecordedFrame& Drawn() const { return _backend->LastFrame(); }

    Display display{{720, 1280}};
    std::unique_ptr<Renderer> renderer;

private:
    NullRenderBackend* _backend;
};

TEST_F(RendererTest, DrawsWhatIsActiveEnabledInViewAndOnTheCamerasLayers) {
    MakeCamera();
    MakeRenderer("Ahead", {0, 0, 5});
    MakeRenderer("Behind", {0, 0, -5});
    MakeRenderer("Far left", {-100, 0, 5});
    MakeRenderer("Inactive", {0, 0, 6}).Owner().SetActive(false);
    MakeRenderer("Disabled", {0, 0, 7}).SetEnabled(false);
    MeshRenderer& ui = MakeRenderer("Other layer", {0, 0, 8});
    ui.Owner().layer = Layers::UI;
    // Clears just the UI bit, so the camera still draws the other layers.
    Camera::Main()->cullingMask = ~(1u << Layers::UI);
    // A large object whose middle is out of view but whose side reaches into it.
    MakeRenderer("Wide", {-6, 0, 5}).GetTransform().SetLocalScale({10, 1, 1});

    // Wide is a unit box scaled to 10 and centred at x = -6, so it spans -11 to -1: culling by its
    // centre alone would lose it.
    Frame();
    ASSERT_EQ(Drawn().passes.size(), 1u);
    EXPECT_EQ(Drawn().passes[0].opaque.size(), 2u);  // Ahead and Wide
    // Of the seven renderers two are drawn and two culled. The inactive, the disabled and the
    // masked one appear in neither count, because culled covers only items that fail the view
    // test.
    EXPECT_EQ(renderer->LastFrame().culled, 2);      // Behind and Far left
    EXPECT_EQ(renderer->LastFrame().drawn, 2);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderWithTheirClearing) {
    // Made first but with the higher depth, so the order of the passes can only come from depth,
    // not from creation.
    Camera& overlay = MakeCamera(5.0f);
    overlay.clearFlags = ClearFlags::DepthOnly;
    Camera& base = MakeCamera(-1.0f);
    base.backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    MakeRenderer("Box", {0, 0, 5});

    Frame();
    ASSERT_EQ(Drawn().passes.size(), 2u);
    // The base camera's clear flags were left alone, so this also pins the default.
    EXPECT_EQ(Drawn().passes[0].clearFlags, ClearFlags::SolidColor);
    EXPECT_EQ(Drawn().passes[0].clearColor, base.backgroundColor);
    EXPECT_EQ(Drawn().passes[1].clearFlags, ClearFlags::DepthOnly);
    EXPECT_EQ(Drawn().passes[1].opaque.size(), 1u);

    // The cameras are switched off in two ways, through the owner and through the component. With
    // none left the frame still runs, with no passes.
    overlay.Owner().SetActive(false);
    base.SetEnabled(false);
    Frame();
    EXPECT_TRUE(Drawn().passes.empty());
    EXPECT_EQ(renderer->LastFrame().cameras, 0);
}

TEST_F(RendererTest, TransparentItemsComeFarToNearAfterTheOpaqueOnes) {
    MakeCamera();
    // The glass is created at depths 3, 9 and 6, neither order sorted, and must come out as 9, 6,
    // 3 so that blending lays near items over far ones.
    MakeRenderer("Near glass", {0, 0, 3}, Color(1, 0, 0, 0.5f));
    MakeRenderer("Far glass", {0, 0, 9}, Color(0, 1, 0, 0.5f));
    MakeRenderer("Middle glass", {0, 0, 6}, Color(0, 0, 1, 0.5f));
    MakeRenderer("Solid sphere", {1, 0, 5}, Color::White(), PrimitiveType::Sphere);
    MakeRenderer("Solid box", {-1, 0, 5});
    MakeRenderer("Solid box 2", {-1, 1, 5});

    Frame();
    const auto& pass = Drawn().passes.at(0);
    ASSERT_EQ(pass.transparent.size(), 3u);
    EXPECT_EQ(pass.transparent[0].position.z, 9.0f);
    EXPECT_EQ(pass.transparent[1].position.z, 6.0f);
    EXPECT_EQ(pass.transparent[2].position.z, 3.0f);
    // Opaque items of one mesh are neighbours, so the backend draws them in one go.
    ASSERT_EQ(pass.opaque.size(), 3u);
    // With two boxes and one sphere, the boxes are neighbours if either adjacent pair matches.
    // Both comparisons fail only when the sphere sits between them.
    EXPECT_TRUE(pass.opaque[0].mesh == pass.opaque[1].mesh ||
                pass.opaque[1].mesh == pass.opaque[2].mesh);
}

// The depth test spares what lies behind whatever is drawn first: the groups of one mesh come
// near to far by their nearest item, each group near to far.
TEST_F(RendererTest, OpaqueGroupsComeNearToFarByTheirNearestItem) {
    MakeCamera();
    MakeRenderer("Far box", {0, 0, 12});
    MakeRenderer("Near box", {0, 0, 4});
    MakeRenderer("Sphere", {0, 0, 8}, Color::White(), PrimitiveType::Sphere);
    MakeRenderer("Far quad", {0, 0, 14}, Color::White(), PrimitiveType::Quad);
    MakeRenderer("Near quad", {0, 0, 3}, Color::White(), PrimitiveType::Quad);

    Frame();
    const auto& opaque = Drawn().passes.at(0).opaque;
    std::vector<float> order;
    // Each object has its own z, so the list of depths identifies the items.
    for (const auto& item : opaque) order.push_back(item.position.z);
    // The quads' nearest is 3, the boxes' 4 and the sphere's 8. Groups stay whole, so the quad at
    // 14 comes before the box at 4.
    EXPECT_EQ(order, (std::vector<float>{3, 14, 4, 12, 8}));
}

TEST_F(RendererTest, SmallRoundPrimitivesAreDrawnCoarserButOwnMeshesAsTheyAre) {
    MakeCamera();
    MakeRenderer("Near ball", {0, 0, 2}, Color::White(), PrimitiveType::Sphere);
    MakeRenderer("Far ball", {0, 0, 200}, Color::White(), PrimitiveType::Sphere);
    // Make returns a mesh of its own, distinct from the shared one that Get returns, so the
    // renderer must not swap it for a coarser shared level even at depth 200.
    std::shared_ptr<const Mesh> own = Primitives::Make(PrimitiveType::Sphere, 0);
    MakeRenderer("Own far ball", {1, 0, 200}).SetMesh(own);
    Frame();
    const auto& items = Drawn().passes.at(0).opaque;
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        // Items are told apart by position, since sorting decides their order: x = 1 is the own
        // mesh, z = 2 the near ball, the rest the far ball.
        if (item.position.x == 1.0f) {
            EXPECT_EQ(item.mesh, own.get());
        } else if (item.position.z == 2.0f) {
            EXPECT_EQ(item.mesh, Primitives::Get(PrimitiveType::Sphere, 0).get());
        } else {
            EXPECT_EQ(item.mesh,
                      Primitives::Get(PrimitiveType::Sphere, Primitives::DetailLevels - 1).get());
        }
    }
}

TEST_F(RendererTest, LongRoundPrimitivesTakeTheirDetailFromHowWideTheyAre) {
    struct Case {
        PrimitiveType type;
        glm::vec3 scale;
        int detail;
    };
    // For cylinders and capsules the width across the axis counts: a post 0.1 wide and 10 tall is
    // coarsest although its length is large. A sphere is curved along its length too, so the same
    // scale gets the finest level.
    const Case cases[] = {
        {PrimitiveType::Cylinder, {0.1f, 10.0f, 0.1f}, Primitives::DetailLevels - 1},  // a post
        {PrimitiveType::Capsule, {0.1f, 10.0f, 0.1f}, Primitives::DetailLevels - 1},
        {PrimitiveType::Cylinder, {4.0f, 0.1f, 4.0f}, 0},  // a disc: wide, flat
        {PrimitiveType::Sphere, {0.1f, 10.0f, 0.1f}, 0},   // a ball stretched is round along it
    };
    MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MeshRenderer& r = MakeRenderer("Round", {0, 0, 20}, Color::White(), c.type);
        r.GetTransform().SetLocalScale(c.scale);
        Frame();
        ASSERT_EQ(Drawn().passes.at(0).opaque.size(), 1u);
        EXPECT_EQ(Drawn().passes.at(0).opaque[0].mesh, Primitives::Get(c.type, c.detail).get());
        // Takes this case's object out of the next frame, which expects exactly one opaque item.
        r.Owner().SetActive(false);
    }
}

TEST_F(RendererTest, TheFirstEnabledLightLightsTheScene) {
    MakeCamera();
    Frame();
    EXPECT_FALSE(Drawn().passes.at(0).lighting.hasLight);
    // Without a light the pass still carries a grey ambient, with the default's red value in all
    // three channels.
    EXPECT_EQ(Drawn().passes.at(0).lighting.ambient, glm::vec3(Light::DefaultAmbient.r));

    SceneObject& sun = Make("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    Light& light = sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.5f, 0.25f);
    light.intensity = 2.0f;
    // A second, green light must leave no trace in the lighting checked below.
    Make("Second").AddComponent<Light>().color = Color(0, 1, 0);
    Frame();
    const Lighting& l = Drawn().passes.at(0).lighting;
    ASSERT_TRUE(l.hasLight);
    EXPECT_NEAR(l.direction.y, -1.0f, 1e-5f);
    // Colour is multiplied by intensity, (1, 0.5, 0.25) * 2. These values are exact in binary, so
    // plain equality works. The ambient colour is passed on without that factor.
    EXPECT_EQ(l.color, glm::vec3(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(l.ambient,
              glm::vec3(light.ambientColor.r, light.ambientColor.g, light.ambientColor.b));
}

TEST_F(RendererTest, FrameCarriesTheRenderingResolutionAndWhereItLandsInTheWindow) {
    display.SetWindowSize({1080, 2340});
    display.SetRenderingResolution({590, 1280}, true);
    Frame();
    EXPECT_EQ(Drawn().setup.screenSize, glm::ivec2(590, 1280));
    EXPECT_EQ(Drawn().setup.windowSize, glm::ivec2(1080, 2340));
    // The picture keeps its shape: the scale is the smaller of 1080 / 590 = 1.831 and 2340 / 1280
    // = 1.828, so 590 becomes 1078.6, rounded to 1079, and the full height is used.
    EXPECT_EQ(Drawn().setup.pictureRect, (PixelRect{0, 0, 1079, 2340}));
}

TEST_F(RendererTest, OneRendererAtATime) {
    EXPECT_EQ(Renderer::Current(), renderer.get());
    // The fixture's renderer is still alive, so a second one is refused.
    EXPECT_THROW(Renderer(std::make_unique<NullRenderBackend>()), std::logic_error);
    // A null backend gives its own error even while another renderer exists.
    EXPECT_THROW(Renderer(nullptr), std::invalid_argument);
}

// --- UI pass ------------------------------------------------------------------------------

struct RectDrawer : UiDrawer {
    Rect rect;
    Color color;
    bool throws = false;
    bool leavesClipOpen = false;
    RectDrawer(Rect r, Color c) : rect(r), color(c) {}
    void DrawUi(UiBatch& batch) override {
        // This clip is left open on purpose, to test that the pass closes it before the next
        // drawer.
        if (leavesClipOpen) batch.PushClip({0, 0, 20, 20});
        batch.AddRect(rect, color);
        // Thrown after the quad is added, so the failing drawer's quad still reaches the frame.
        if (throws) throw std::runtime_error("drawer broke");
    }
};

TEST_F(RendererTest, UiDrawersAddQuadsInOrderAndOneFailingDrawerSpoilsNoOther) {
    RectDrawer top({0, 0, 10, 10}, Color(1, 0, 0));
    RectDrawer bottom({5, 5, 10, 10}, Color(0, 1, 0));
    RectDrawer broken({9, 9, 1, 1}, Color(0, 0, 1));
    broken.throws = true;
    broken.leavesClipOpen = true;
    // Added in the order 10, -10, 0, so drawing order has to come from the number and not from
    // registration.
    UiPass::Add(top, 10);
    UiPass::Add(bottom, -10);
    UiPass::Add(broken, 0);
    TestSupport::LogCapture log;

    Frame();
    const auto& v = Drawn().uiVertices;
    // Three quads of four vertices: 0 to 3 from bottom, 4 to 7 from broken, 8 to 11 from top.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, glm::vec4(0, 1, 0, 1));  // lowest order first, under the others
    EXPECT_EQ(v[8].color, glm::vec4(1, 0, 0, 1));
    // The last run is top's, drawn right after the broken drawer, so a leaked clip would show
    // here.
    EXPECT_FALSE(Drawn().uiRuns.back().clipped);  // the broken drawer's clip did not spread
    EXPECT_TRUE(log.Contains("drawer broke"));

    // The drawers are locals registered by reference, so they are removed before they go out of
    // scope.
    UiPass::Remove(top);
    UiPass::Remove(bottom);
    UiPass::Remove(broken);
    Frame();
    EXPECT_TRUE(Drawn().uiVertices.empty());
}

TEST(UiBatch, RunsSplitWhereTextureOrClipChange) {
    Texture atlas(4, 4, TextureFormat::Alpha8);
    UiBatch batch;
    batch.AddRect({0, 0, 1, 1}, Color::White());
    batch.AddRect({1, 0, 1, 1}, Color::White());
    batch.AddRect({2, 0, 1, 1}, Color::White(), &atlas, {0, 0, 0.5f, 0.5f});
    batch.PushClip({0, 0, 100, 100});
    // Clips nest by intersection: 50 to 150 inside 0 to 100 leaves 50 to 100 on both axes, the
    // {50, 50, 50, 50} expected below.
    batch.PushClip({50, 50, 100, 100});
    batch.AddRect({60, 60, 5, 5}, Color::White(), &atlas);
    batch.PopClip();
    batch.PushClip({500, 500, 10, 10});  // meets nothing of the outer clip
    batch.AddRect({500, 500, 5, 5}, Color::White());
    batch.PopClip();
    batch.PopClip();
    // Three pushes have been matched by three pops, so this one finds no clip and throws.
    EXPECT_THROW(batch.PopClip(), std::logic_error);

    // Two plain quads, one atlas quad, then an atlas quad under a clip. The last two share a
    // texture and are split by the clip alone.
    ASSERT_EQ(batch.Runs().size(), 3u);
    EXPECT_EQ(batch.Runs()[0].quadCount, 2u);
    EXPECT_EQ(batch.Runs()[1].texture, &atlas);
    EXPECT_TRUE(batch.Runs()[2].clipped);
    EXPECT_EQ(batch.Runs()[2].clip, (Rect{50, 50, 50, 50}));
    EXPECT_EQ(batch.QuadCount(), 4u);  // the fully clipped quad is dropped
    // Corners: bottom-left, top-left, top-right, bottom-right, with their texture coordinates.
    EXPECT_EQ(batch.Vertices()[8].position, glm::vec2(2, 0));
    // The third quad starts at vertex 2 * 4 = 8, so vertex 10 is its top-right corner, at the far
    // end of the given texture rectangle.
    EXPECT_EQ(batch.Vertices()[10].uv, glm::vec2(0.5f, 0.5f));
}

TEST(UiBatch, QuadsWhollyOutsideThePictureOrTheirClipAreDroppedAndSplitNoRun) {
    Texture atlas(4, 4, TextureFormat::Alpha8);
    UiBatch batch;
    // The rectangle passed to Clear is the picture's bounds, against which later quads are tested.
    batch.Clear({0, 0, 100, 200});
    batch.AddRect({10, 10, 5, 5}, Color::White(), &atlas);
    // It spans y from -50 to 0 and only meets the border line, which shows no area, so it counts
    // as outside.
    batch.AddRect({10, -50, 20, 50}, Color::White());          // below, touching the edge
    batch.AddRect({120, 10, 20, 20}, Color::White());          // to the right
    batch.AddRect({95, 195, 20, 20}, Color::White(), &atlas);  // its corner shows
    batch.PushClip({0, 0, 50, 50});
    batch.AddRect({60, 60, 5, 5}, Color::White(), &atlas);  // on screen, outside its clip
    batch.PopClip();

    ASSERT_EQ(batch.QuadCount(), 2u);
    // Both kept quads use the atlas without a clip. The plain ones between them were dropped
    // before they could start a run, so one run holds both.
    ASSERT_EQ(batch.Runs().size(), 1u);  // the dropped ones split nothing
    EXPECT_EQ(batch.Vertices()[4].position, glm::vec2(95, 195));

    batch.Clear();  // unbounded again
    batch.AddRect({120, 10, 20, 20}, Color::White());
    EXPECT_EQ(batch.QuadCount(), 1u);
}

}  // namespace
