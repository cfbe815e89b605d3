// Transition effects: what each label drives, the order of effects, colour effects on active
// graphics only, the displacement in Free mode, and effects read from scene files.
#include <gtest/gtest.h>

#include "engine/io/SceneLoader.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/ui/TextLabel.h"
#include "tests/src/ui/scrollsnap/ScrollSnapFixture.h"

using namespace Engine;
using Fwk::Core::TransitionEffectCustom;

namespace ScrollSnapTest {
namespace {

// The 0 to 1 value range does not limit the curve: tests below pass constants of 20 and 30 and
// expect angles beyond 1.
TransitionEffectCustom Effect(std::string label, AnimationCurve curve) {
    return TransitionEffectCustom(std::move(label), 0, 1, -500, 500, std::move(curve), nullptr);
}

// Cells of 500 with no gaps, so panel i stands 500 x (i - shown) from the centre.
class Effects : public ScrollSnapFixture {
protected:
    // Sets up the view but steps no frame, so a test can still add effects or change panels before
    // the first layout. Row(3, 1) puts the panels at -500, 0 and 500.
    void Row(int panels, int shown) {
        MakeView({600, 100}, panels);
        view->sizeControl = PanorellCustom::SizeControl::Manual;
        view->size = {500, 100};
        view->automaticLayoutSpacing = 0;
        view->startingPanel = shown;
        scroll->movementType = ScrollMovement::Unrestricted;  // cells narrower than the view
    }
};

TEST_F(Effects, AScaleCurveShrinksThePanelsAwayFromTheCentreAndKeepsTheirDepthScale) {
    Row(3, 1);
    view->transitionEffects.push_back(
        Effect("localScale.x", AnimationCurve({{-500, 0.5f}, {0, 1}, {500, 0.5f}})));
    // y and z get values the effect would not produce, so an effect on x that rewrote the whole
    // scale would be noticed.
    for (int i = 0; i < 3; ++i) Panel(i).GetTransform().SetLocalScale({1, 0.8f, 2});
    Frames(2);
    EXPECT_EQ(Panel(1).GetTransform().LocalScale(), glm::vec3(1, 0.8f, 2));
    EXPECT_EQ(Panel(0).GetTransform().LocalScale(), glm::vec3(0.5f, 0.8f, 2));
    EXPECT_EQ(Panel(2).GetTransform().LocalScale(), glm::vec3(0.5f, 0.8f, 2));
}

// What a panel should look like after the pass. The position is an offset from where the layout
// put the panel; the other fields are final values.
struct LabelCase {
    const char* label;
    glm::vec3 position, angles, scale;
    Color colour;
};

TEST_F(Effects, EachLabelDrivesItsOwnPropertyAndOtherTextsNothing) {
    const glm::vec3 p0(0), e0(0), s0(1);
    const Color c0(0.5f, 0.5f, 0.5f, 0.5f);
    // The curve gives 0.25, which differs from each neutral value (0, 1 and 0.5), so a property
    // that was driven can't pass for an untouched one. The last four labels match no driven
    // property, two of them only by their letter case, and must leave the panel neutral.
    const LabelCase cases[] = {
        {"localPosition.z", {0, 0, 0.25f}, e0, s0, c0},
        {"localRotation.x", p0, {0.25f, 0, 0}, s0, c0},
        {"localRotation.y", p0, {0, 0.25f, 0}, s0, c0},
        {"localRotation.z", p0, {0, 0, 0.25f}, s0, c0},
        {"localScale.x", p0, e0, {0.25f, 1, 1}, c0},
        {"localScale.y", p0, e0, {1, 0.25f, 1}, c0},
        {"color.r", p0, e0, s0, {0.25f, 0.5f, 0.5f, 0.5f}},
        {"color.g", p0, e0, s0, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"color.b", p0, e0, s0, {0.5f, 0.5f, 0.25f, 0.5f}},
        {"color.a", p0, e0, s0, {0.5f, 0.5f, 0.5f, 0.25f}},
        {"localPosition.x", p0, e0, s0, c0},
        {"LocalScale.x", p0, e0, s0, c0},
        {"color.A", p0, e0, s0, c0},
        {"", p0, e0, s0, c0},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a new view: what an effect wrote stays on the panel when the effect is
        // gone, and would leak into the next case.
        if (viewObject) world.DestroyImmediate(*viewObject);
        Row(1, 0);
        // The layout has to run before the effect exists, so that the position noted below is the
        // layout's own.
        Frame();
        SceneObject& panel = Panel(0);
        const glm::vec2 placed(panel.GetTransform().LocalPosition());
        panel.GetComponent<UiImage>()->color = c0;
        view->transitionEffects = {Effect(c.label, AnimationCurve::Constant(-1000, 1000, 0.25f))};
        Frame();
        const Transform& t = panel.GetTransform();
        EXPECT_EQ(t.LocalPosition(), glm::vec3(placed, 0) + c.position);
        // Angles are compared with a tolerance and the other properties exactly.
        EXPECT_NEAR(glm::distance(t.LocalEulerAngles(), c.angles), 0.0f, 1e-4f);
        EXPECT_EQ(t.LocalScale(), c.scale);
        EXPECT_EQ(panel.GetComponent<UiImage>()->color, c.colour);
    }
}

TEST_F(Effects, LaterEffectsSeeTheEarlierOnesAndOverrideTheSameLabel) {
    Row(2, 0);
    // The third effect replaces the second one's 30 with 10 but must keep the 20 that the first
    // put on x, so each effect has to start from the angles as they stand.
    view->transitionEffects = {
        Effect("localRotation.x", AnimationCurve::Constant(-1000, 1000, 20)),
        Effect("localRotation.y", AnimationCurve::Constant(-1000, 1000, 30)),
        Effect("localRotation.y", AnimationCurve::Constant(-1000, 1000, 10)),
    };
    Frames(2);
    EXPECT_NEAR(glm::distance(Panel(1).GetTransform().LocalEulerAngles(), glm::vec3(20, 10, 0)),
                0.0f, 1e-4f);
}

TEST_F(Effects, AFadeReachesTheActiveGraphicsOfEachPanelOnly) {
    Row(2, 0);
    SceneObject& title = Make("Title", &Panel(1));
    title.AddComponent<UiRect>();
    TextLabel& text = title.AddComponent<TextLabel>();
    SceneObject& hidden = Make("Hidden", &Panel(1));
    hidden.AddComponent<UiRect>();
    UiImage& hiddenImage = hidden.AddComponent<UiImage>();
    // The curve gives 1 at the centre and 0 one cell away, so 0.8 can survive only if the pass
    // leaves this image alone.
    hiddenImage.color.a = 0.8f;
    hidden.SetActive(false);
    view->transitionEffects = {Effect("color.a", AnimationCurve({{-500, 0}, {0, 1}, {500, 0}}))};
    Frames(2);
    EXPECT_EQ(Panel(0).GetComponent<UiImage>()->color.a, 1.0f);  // centred
    EXPECT_EQ(Panel(1).GetComponent<UiImage>()->color.a, 0.0f);  // one cell away
    EXPECT_EQ(text.color.a, 0.0f);
    EXPECT_EQ(hiddenImage.color.a, 0.8f);
    EXPECT_EQ(viewObject->GetComponent<UiImage>()->color.a, 1.0f);  // not a panel's

    hidden.SetActive(true);  // found again the next frame: nothing is kept stale
    // Jumps without an animation, so one frame is enough: panel 1 is now centred and its graphics
    // go to 1, while panel 0 stands at -500, the other end of the curve.
    view->GoToPanel(1, true);
    Frame();
    EXPECT_EQ(hiddenImage.color.a, 1.0f);
    EXPECT_NEAR(Panel(0).GetComponent<UiImage>()->color.a, 0.0f, 1e-6f);
}

TEST_F(Effects, ThePassRunsEveryFrameAndAnEmptyListTouchesNothing) {
    Row(2, 0);
    Frame();
    // With no effects a scale set by hand has to survive the frames.
    Panel(1).GetTransform().SetLocalScale({3, 3, 3});
    Frames(2);
    EXPECT_EQ(Panel(1).GetTransform().LocalScale(), glm::vec3(3));

    view->transitionEffects = {Effect("localScale.y", AnimationCurve::Constant(-1000, 1000, 0.5f)),
                               Effect("localScale.x", AnimationCurve())};  // no curve: 0
    Frame();
    EXPECT_EQ(Panel(1).GetTransform().LocalScale(), glm::vec3(0, 0.5f, 3));
    // The next pass writes x and y again, but no effect drives z, so the 2 set here stays: (0,
    // 0.5, 2).
    Panel(1).GetTransform().SetLocalScale({2, 2, 2});  // lasts until the next pass
    Frame();
    EXPECT_EQ(Panel(1).GetTransform().LocalScale(), glm::vec3(0, 0.5f, 2));
}

// Free mode measures along both axes and without a sign: an offset of (-300, -400) gives the
// square root of 90000 + 160000, which is 500, although the panel lies to the left and below.
TEST_F(Effects, InFreeModeTheCurveSeesTheDistanceFromTheCentre) {
    MakeView({600, 400}, 2);
    view->movementType = PanorellCustom::MovementType::Free;
    scroll->movementType = ScrollMovement::Unrestricted;
    content->SetAnchors({0, 0}, {0, 0});  // positions count from the viewport's corner
    PanelRect(0).SetAnchoredPosition({0, 0});
    PanelRect(1).SetAnchoredPosition({-300, -400});  // 500 down and to the left of panel 0
    // This curve returns its input, so the panel's z reads back the displacement itself.
    view->transitionEffects = {
        Effect("localPosition.z", AnimationCurve::Linear(-1000, -1000, 1000, 1000))};
    Frames(2);
    EXPECT_NEAR(Panel(0).GetTransform().LocalPosition().z, 0.0f, 1e-3f);
    EXPECT_NEAR(Panel(1).GetTransform().LocalPosition().z, 500.0f, 1e-2f);
}

TEST(TransitionEffect, ResetPutsBackWhatItWasMadeWith) {
    // The line runs from 0.2 at -300 to 0.9 at 300, so halfway, at 0, it gives 0.55.
    TransitionEffectCustom effect("color.g", 0.2f, 0.9f, -300, 300,
                                  AnimationCurve::Linear(-300, 0.2f, 300, 0.9f), nullptr);
    EXPECT_FLOAT_EQ(effect.GetValue(0), 0.55f);
    // Changes a value limit, a displacement limit and the curve, so that Reset has one of each to
    // put back. The empty curve makes GetValue return 0, which proves the change took hold.
    effect.SetMinValue(0);
    effect.SetMaxDisplacement(10);
    effect.SetFunction(AnimationCurve());
    EXPECT_EQ(effect.GetValue(0), 0.0f);
    effect.Reset();
    EXPECT_EQ(effect.MinValue(), 0.2f);
    EXPECT_EQ(effect.MaxDisplacement(), 300.0f);
    EXPECT_FLOAT_EQ(effect.GetValue(0), 0.55f);
    EXPECT_EQ(effect.Label(), "color.g");
}

// A view written as a scene file, effects included.
std::string SceneWith(const std::string& effects) {
    // The effects text is pasted in unchanged and must be a complete JSON array, or deliberately
    // wrong for a failure test. Starting on panel 1 centres B, with A at -500 and C at 500.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Engine.Canvas"}],
      "children": [{"name": "View",
        "components": [
          {"type": "Engine.UiRect", "sizeDelta": [600, 100]},
          {"type": "Engine.UiImage"},
          {"type": "Engine.ScrollRect", "content": {"ref": "Canvas/View/Content"}},
          {"type": "Fwk.Core.PanorellCustom", "sizeControl": "Manual", "size": [500, 100],
           "automaticLayoutSpacing": 0, "startingPanel": 1, "transitionEffects": )" +
           effects + R"(}],
        "children": [{"name": "Content", "components": [{"type": "Engine.UiRect"}],
          "children": [
            {"name": "A", "components": [{"type": "Engine.UiRect"}, {"type": "Engine.UiImage"}]},
            {"name": "B", "components": [{"type": "Engine.UiRect"}, {"type": "Engine.UiImage"}]},
            {"name": "C", "components": [{"type": "Engine.UiRect"}, {"type": "Engine.UiImage"}]}
          ]}]}]}]})";
}

TEST_F(Effects, ASceneFileSetsEffectsWithTheirCurves) {
    // The two effects use both ways to write a curve: a plain list of time and value pairs, and an
    // object with keys. The second also leaves out the ranges and still loads. The staged scene is
    // made active before frames are stepped.
    Scene& scene = world.ActivateScene(SceneLoader::StageText(world, SceneWith(R"([
        {"label": "localScale.x", "function": [[-500, 0.5], [0, 1], [500, 0.5]],
         "minValue": 0.5, "maxValue": 1, "minDisplacement": -500, "maxDisplacement": 500,
         "showPanel": true},
        {"label": "color.a", "function": {"keys": [{"time": 0, "value": 1},
                                                   {"time": 500, "value": 0.25}]}}])"),
                                                              "gallery_test.json"));
    Frames(2);
    auto* loaded = scene.Find("Canvas/View")->GetComponent<PanorellCustom>();
    ASSERT_EQ(loaded->transitionEffects.size(), 2u);
    EXPECT_EQ(loaded->transitionEffects[0].MinValue(), 0.5f);
    const Transform& a = scene.Find("Canvas/View/Content/A")->GetTransform();
    const SceneObject& c = *scene.Find("Canvas/View/Content/C");
    EXPECT_EQ(a.LocalScale().x, 0.5f);
    EXPECT_EQ(scene.Find("Canvas/View/Content/B")->GetTransform().LocalScale().x, 1.0f);
    // C stands at 500, on the last key, and gets 0.25. A stands at -500, before the first key at
    // 0, where the curve holds that key's value of 1.
    EXPECT_EQ(c.GetComponent<UiImage>()->color.a, 0.25f);
    EXPECT_EQ(scene.Find("Canvas/View/Content/A")->GetComponent<UiImage>()->color.a, 1.0f);
}

TEST_F(Effects, ABrokenEffectInASceneFileNamesItsItemAndField) {
    try {
        // Items are counted from 0, so the faulty second effect is reported as item 1. The first
        // one, with only a label, is accepted. Staging alone must throw, as nothing here activates
        // the scene.
        SceneLoader::StageText(world, SceneWith(R"([{"label": "color.r"}, {"label": 3}])"),
                               "gallery_test.json");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // Searches for a part of the message, so text around it may change, but the file name,
        // object path, component, field and item must all appear in this order.
        EXPECT_NE(std::string(e.what()).find(
                      "gallery_test.json: object 'Canvas/View', component "
                      "Fwk.Core.PanorellCustom, field \"transitionEffects\": item 1: field "
                      "\"label\": expected a text, got a whole number"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ScrollSnapTest
