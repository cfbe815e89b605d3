/*
 * Sends presses, moves and releases through the UI and checks which objects hear of them, and in
 * what order. The pointer hits the topmost graphic that catches taps, and the notification goes to
 * the nearest handler on that object or up its parents. Presses and drags look for their handlers
 * separately, so one gesture can press a button and drag the list around it. The recorders keep
 * what they receive as strings in order of arrival, while buttons add to a counter in the fixture.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "support/UiFixture.h"

using namespace Engine;

namespace {

// Writes down every notification it gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(bool drags = true) : _drags(drags) {}
    std::vector<std::string> calls;
    void OnPointerDown(UiPointerEvent&) override { calls.push_back("down"); }
    void OnPointerUp(UiPointerEvent&) override { calls.push_back("up"); }
    void OnPointerClick(UiPointerEvent&) override { calls.push_back("click"); }
    void OnBeginDrag(UiPointerEvent& e) override {
        // Only x is kept, cut to a whole number, so a purely vertical drag records the same number
        // at each step.
        if (_drags) calls.push_back("begin " + std::to_string(int(e.position.x)));
    }
    void OnDrag(UiPointerEvent& e) override {
        if (_drags) calls.push_back("drag " + std::to_string(int(e.position.x)));
    }
    void OnEndDrag(UiPointerEvent&) override {
        if (_drags) calls.push_back("end");
    }

private:
    bool _drags;
};

// Only press notifications: drags go past it.
class PressRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    std::vector<std::string> calls;
    void OnPointerDown(UiPointerEvent&) override { calls.push_back("down"); }
    void OnPointerUp(UiPointerEvent&) override { calls.push_back("up"); }
    void OnPointerClick(UiPointerEvent&) override { calls.push_back("click"); }
};

using Calls = std::vector<std::string>;
// The expected strings build on this point: a move 12 to the right of it is recorded as 372.
const glm::vec2 Center{360, 640};

class PointerRoutingTest : public UiTest::UiFixture {
protected:
    // A button of 200 x 100 at the centre of the screen (or of its parent), counting its clicks.
    Button& MakeButton(SceneObject* parent = nullptr) {
        // Under a parent the position is an offset from the parent's middle, so zero centres the
        // button there. Without one it is a place on the screen.
        UiImage& image = MakeImage("Button", parent, parent ? glm::vec2(0.0f) : Center, {200, 100});
        Button& button = image.Owner().AddComponent<Button>();
        button.onClick.AddListener([this] { ++clicks; });
        return button;
    }
    int clicks = 0;
};

struct CoverCase {
    const char* name;
    bool catchTaps, enabled, active;
    // How many clicks the button underneath should count after one tap.
    int clicks;
};

TEST_F(PointerRoutingTest, AGraphicAboveAButtonBlocksItsClickOnlyWhenItCatchesTaps) {
    const CoverCase cases[] = {
        {"catches taps", true, true, true, 0},
        {"does not catch taps", false, true, true, 1},
        {"disabled", true, false, true, 1},
        {"inactive", true, true, false, 1},
    };
    // One button serves all four cases, and only the cover above it is replaced.
    MakeButton();
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A later sibling is drawn on top.
        UiImage& cover = MakeImage(c.name, nullptr, Center, {400, 400});
        cover.catchTaps = c.catchTaps;
        cover.SetEnabled(c.enabled);
        cover.Owner().SetActive(c.active);
        clicks = 0;
        Tap(Center);
        EXPECT_EQ(clicks, c.clicks);
        // Removed at once, before the next case: the first cover catches taps and, left in place,
        // would go on blocking the button for the other three.
        world.DestroyImmediate(cover.Owner());
    }
}

TEST_F(PointerRoutingTest, AHandlerUpTheParentChainReceivesAChildsNotifications) {
    UiRect& group = MakeRect("Group", nullptr, {.sizeDelta = {300, 300}});
    auto& recorder = group.Owner().AddComponent<Recorder>();
    // A level with neither graphic nor handler, so the search has to climb past it and not stop at
    // the picture's direct parent.
    SceneObject& inner = MakeRect("Inner", &group.Owner(), {.sizeDelta = {200, 200}}).Owner();
    MakeImage("Picture", &inner, {0, 0}, {100, 100});  // no handler of its own
    Tap(Center);
    EXPECT_EQ(recorder.calls, (Calls{"down", "up", "click"}));

    recorder.calls.clear();
    // 120 from the middle is inside the group's half width of 150 but outside the picture's 50.
    Tap(Center + glm::vec2(120, 0));  // on the group but on no graphic: nothing is hit
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(PointerRoutingTest, TheTopmostGraphicIsTheLastDrawnAcrossCanvases) {
    auto& below =
        MakeImage("Below", nullptr, Center, {100, 100}).Owner().AddComponent<PressRecorder>();
    SceneObject& topObject = Make("TopCanvas");
    Canvas& top = topObject.AddComponent<Canvas>();
    SceneObject& above = MakeRect("Above", &topObject, {.sizeDelta = {100, 100}}).Owner();
    above.AddComponent<UiImage>();
    auto& aboveRecorder = above.AddComponent<PressRecorder>();

    // The higher order puts the whole second canvas in front, and the covered graphic must hear
    // nothing: a tap is not passed down to what lies beneath.
    top.SetSortingOrder(1);
    Tap(Center);
    EXPECT_EQ(aboveRecorder.calls, (Calls{"down", "up", "click"}));
    EXPECT_TRUE(below.calls.empty());

    aboveRecorder.calls.clear();
    top.SetSortingOrder(-1);  // now drawn first, under the other canvas
    Tap(Center);
    EXPECT_EQ(below.calls, (Calls{"down", "up", "click"}));
    EXPECT_TRUE(aboveRecorder.calls.empty());
}

TEST_F(PointerRoutingTest, PartsCutAwayByAMaskCatchNothing) {
    UiRect& view = MakeRect("View", nullptr, {.sizeDelta = {100, 100}});
    view.Owner().AddComponent<RectMask>();
    MakeButton(&view.Owner());  // 200 wide: half of it sticks out of the mask
    // The button reaches 100 from the middle and the mask 50. At 80 the tap is on the button but
    // cut away, and at 30 it is inside both.
    Tap(Center + glm::vec2(80, 0));
    EXPECT_EQ(clicks, 0);
    Tap(Center + glm::vec2(30, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ADragBeginsOnlyBeyondTheThreshold) {
    auto& recorder = MakeImage("Pad", nullptr, Center, {400, 400}).Owner().AddComponent<Recorder>();
    // Press, move and release are sent one by one here, so the state can be checked halfway
    // through the gesture.
    Press(Center);
    MoveTo(Center + glm::vec2(6, 0));  // within 10 pixels of the press
    EXPECT_EQ(recorder.calls, (Calls{"down"}));
    EXPECT_FALSE(ui.IsDragging());
    // The move that crosses the threshold is reported twice, as the begin and as the first drag,
    // both at 372. The end comes last, after the up and the click.
    MoveTo(Center + glm::vec2(12, 0));
    MoveTo(Center + glm::vec2(30, 0));
    Release(Center + glm::vec2(30, 0));
    // The press target handles the drag itself, so the tap still ends in a click.
    EXPECT_EQ(recorder.calls,
              (Calls{"down", "begin 372", "drag 372", "drag 390", "up", "click", "end"}));
}

TEST_F(PointerRoutingTest, ADragTakenByAnOuterHandlerCancelsTheInnerClick) {
    UiRect& list = MakeRect("List", nullptr, {.sizeDelta = {400, 400}});
    auto& dragger = list.Owner().AddComponent<Recorder>();
    Button& button = MakeButton(&list.Owner());

    // Four steps of 10 pixels give four drag calls, so the first step, at exactly 10, already
    // begins the drag. The list records no "down" because the button, being nearer, took the
    // press.
    Drag(Center, Center + glm::vec2(0, 40), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(dragger.calls,
              (Calls{"begin 360", "drag 360", "drag 360", "drag 360", "drag 360", "end"}));

    Tap(Center);  // a tap without a drag still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, AReleaseAwayFromThePressTargetIsNoClick) {
    MakeButton();
    // Puts a graphic under the release point, so the release hits a real object other than the one
    // pressed.
    MakeImage("Elsewhere", nullptr, {100, 100}, {50, 50});
    Press(Center);
    Release({100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, ButtonsTintWhilePressedAndIgnoreThePointerWhenNotClickable) {
    Button& button = MakeButton();
    const Graphic& graphic = *button.GetComponent<Graphic>();
    Press(Center);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(graphic.Tint(), button.pressedTint);
    Release(Center);
    EXPECT_EQ(graphic.Tint(), button.normalTint);
    EXPECT_EQ(clicks, 1);

    button.SetClickable(false);
    // The tint has to change with the call itself, with no pointer event or frame in between.
    EXPECT_EQ(graphic.Tint(), button.disabledTint);
    Tap(Center);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());
    button.Click();  // by code too
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, TheRoutingStillKnowsTargetsThatHaveGone) {
    Button& button = MakeButton();
    Press(Center);
    // Destroyed while the press is still held, so the routing has a target on record that no
    // longer exists when the release comes.
    world.DestroyImmediate(button.Owner());
    Release(Center);  // nothing to tell: no crash, no click
    EXPECT_EQ(clicks, 0);
    // The pointer's own state must be cleared even though nobody is left to receive the release.
    EXPECT_FALSE(ui.IsPointerDown());
}

}  // namespace
