// The paged view in motion: swipes through the real pointer routing, snapping and settling,
// target selection, locks, events and callbacks, occlusion and endless scrolling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/src/ui/scrollsnap/ScrollSnapFixture.h"

using namespace Engine;

namespace ScrollSnapTest {
namespace {

// A strip 600 x 100 across the screen's middle (x 60..660) whose panels fill it: cells of
// 600, one every 750.
class Motion : public ScrollSnapFixture {
protected:
    // Builds the view and hooks the log to it but runs no frame, so a test can still change fields
    // before Start runs the frame that sets the view up.
    PanorellCustom& Strip(int panels = 5, glm::vec2 viewSize = {600, 100}) {
        MakeView(viewSize, panels);
        log.Watch(*view);
        return *view;
    }
    void Start(int panel) {
        view->startingPanel = panel;
        Frame();
    }
    // Frames until the view has settled (the snap closes a third of the gap each frame).
    void Settle() { Frames(60); }
    // Closing a third of the gap each frame brings 750 units under this half unit in 19 frames, so
    // the 60 of Settle leave a wide margin.
    bool Centred(int panel) const { return glm::length(ScreenOffset(panel)) < 0.5f; }

    EventLog log;
};

struct SwipeCase {
    const char* name;
    int start;
    bool endless;
    float minimumSwipeSpeed;
    float dx;  // pointer travel
    // The steps set the speed, 150 units in 3 steps being 50 a step; a hold before the release
    // lets that speed fade.
    int steps, hold;
    int expected;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

// Panels are 750 apart, so halfway is 375. A drag of 150 leaves the start nearest: a fling still
// goes to the neighbour, a slow drag goes back. At 460 panel 1 is already the nearest. At 600 it
// is too, and the fling keeps it instead of adding a step to reach 2.
const SwipeCase SwipeCases[] = {
    {"FastFlingLeftGoesToTheNextPanel", 0, false, 0, -150, 3, 0, 1},
    {"FastFlingRightGoesToThePreviousPanel", 2, false, 0, 150, 3, 0, 1},
    {"SlowDragThatHasNotCrossedSnapsBack", 0, false, 100, -150, 15, 15, 0},
    {"SlowDragPastHalfwaySnapsToTheNearest", 0, false, 100, -460, 30, 15, 1},
    {"FastFlingPastHalfwayKeepsTheNearestWhenItHasNotCrossed", 0, false, 0, -600, 6, 0, 1},
    {"FlingPastTheLastPanelStaysOnIt", 4, false, 0, -150, 3, 0, 4},
    {"FlingPastTheLastPanelWrapsToTheFirstWhenEndless", 4, true, 0, -150, 3, 0, 0},
    {"FlingBeforeTheFirstPanelWrapsToTheLastWhenEndless", 0, true, 0, 150, 3, 0, 4},
};

class SwipeTest : public Motion, public testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, EndsCentredOnTheExpectedPanel) {
    const SwipeCase& c = GetParam();
    Strip();
    view->infinitelyScroll = c.endless;
    view->infiniteScrollingEndSpacing = 0.25f;  // the seam as wide as the other gaps
    view->minimumSwipeSpeed = c.minimumSwipeSpeed;
    Start(c.start);
    // Starts 150 off the middle, against the direction of travel, so the press hits the strip at x
    // 510 or 210. The swipe of 600 ends at -90, outside the strip, and still counts as a drag to
    // its last step.
    const glm::vec2 from = ScreenCentre + glm::vec2(c.dx < 0 ? 150 : -150, 0);
    Swipe(from, from + glm::vec2(c.dx, 0), c.steps, c.hold);
    EXPECT_EQ(log.Count("selecting"), c.steps);  // every drag step
    EXPECT_EQ(view->TargetPanel(), c.expected);  // chosen in the frame of the release
    Settle();
    EXPECT_EQ(view->CurrentPanel(), c.expected);
    EXPECT_TRUE(Centred(c.expected)) << ScreenOffset(c.expected).x;
    EXPECT_EQ(log.Count("changed"), c.expected == c.start ? 0 : 1);
    if (c.endless) {  // the panels wrapped: the neighbours of the shown one are next to it
        // Adding 4 is one step back modulo 5 without going negative: for panel 0 it gives 4. Both
        // neighbours must then be one step of 750 away, also across the seam.
        const int after = (c.expected + 1) % 5, before = (c.expected + 4) % 5;
        EXPECT_NEAR(ScreenOffset(after).x, 750.0f, 0.5f);
        EXPECT_NEAR(ScreenOffset(before).x, -750.0f, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SwipeTest, testing::ValuesIn(SwipeCases),
                         [](const testing::TestParamInfo<SwipeCase>& info) {
                             return info.param.name;
                         });

// A vertical view's panels stack upwards: a fling up brings the lower panels in.
struct VerticalCase {
    float dy;
    PanorellCustom::SnapTarget snapTarget;
    int expected;
};

// The cells are 500 high, so a fling of 150 leaves panel 2 the nearest. Next goes on in the
// fling's direction, to 1 or 3, while Previous stays on the panel being left, here the same answer
// as Nearest.
TEST_F(Motion, VerticalFlingsChooseByTheirDirectionAndTheSnapTarget) {
    using Target = PanorellCustom::SnapTarget;
    const VerticalCase cases[] = {{150, Target::Next, 1},
                                  {-150, Target::Next, 3},
                                  {150, Target::Previous, 2},
                                  {-150, Target::Previous, 2},
                                  {150, Target::Nearest, 2}};
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fling " << (c.dy > 0 ? "up" : "down") << ", target "
                                        << static_cast<int>(c.snapTarget));
        if (viewObject) world.DestroyImmediate(*viewObject);
        Strip(5, {300, 500});
        view->movementAxis = PanorellCustom::MovementAxis::Vertical;
        view->snapTarget = c.snapTarget;
        Start(2);
        const glm::vec2 from = ScreenCentre - glm::vec2(0, c.dy / 2);
        Swipe(from, from + glm::vec2(0, c.dy), 3);
        Settle();
        EXPECT_EQ(view->CurrentPanel(), c.expected);
        EXPECT_TRUE(Centred(c.expected));
    }
}

TEST_F(Motion, WithSwipesOffADragMovesNothingAndAPressKeepsTheSnapGoing) {
    for (const bool swipes : {true, false}) {
        SCOPED_TRACE(swipes ? "swipes on" : "swipes off");
        if (viewObject) world.DestroyImmediate(*viewObject);
        Strip();
        view->swipeGestures = swipes;
        Start(0);
        // Starts a snap over 1500 units, so the press lands while the content is still moving.
        view->GoToPanel(2, false);
        Press(ScreenCentre);
        const float pressedAt = content->AnchoredPosition().x;
        Frames(5);  // held: only with swipes off does the snap go on
        EXPECT_EQ(content->AnchoredPosition().x != pressedAt, !swipes);
        Release(ScreenCentre);
        Settle();
        ASSERT_EQ(view->CurrentPanel(), 2);

        const float before = content->AnchoredPosition().x;
        Press(ScreenCentre);
        // Keeps the largest distance seen at any step, so with swipes off even a movement undone
        // before the release would fail the check.
        float furthest = 0;
        for (int i = 1; i <= 6; ++i) {
            MoveTo(ScreenCentre - glm::vec2(50.0f * i, 0));
            furthest = std::max(furthest, std::abs(content->AnchoredPosition().x - before));
        }
        Frames(10);
        Release(ScreenCentre - glm::vec2(300, 0));
        if (swipes)
            EXPECT_GT(furthest, 200.0f);
        else
            EXPECT_EQ(furthest, 0.0f);
        Settle();
        EXPECT_EQ(view->CurrentPanel(), swipes ? 3 : 2);
    }
}

TEST_F(Motion, ALockedSelectionIgnoresSwipesButtonsAndCode) {
    Strip();
    Button& next = MakePanel("Next").AddComponent<Button>();
    UiRect::Of(next.Owner())->SetAnchoredPosition({0, 300});  // at screen (360, 940)
    view->nextButton = &next;
    Start(1);
    // Set after Start, because set-up would end the lock again.
    view->SetIsLockedPanelSelection(true);
    const glm::vec2 before = content->AnchoredPosition();
    Swipe(ScreenCentre + glm::vec2(150, 0), ScreenCentre, 3);
    Tap({360, 940});
    view->GoToNextPanel();
    view->GoToPanel(3, true);
    Settle();
    EXPECT_EQ(view->TargetPanel(), 1);
    EXPECT_EQ(content->AnchoredPosition(), before);
    EXPECT_EQ(log.Count("selected"), 0);
    view->SetIsLockedPanelSelection(false);
    // The same tap works once the lock is off, which shows that the earlier one did reach the
    // button and was held back by the lock.
    Tap({360, 940});
    EXPECT_EQ(view->TargetPanel(), 2);
}

// The settle test measures along the axis: views taller than a fifth of their width settle.
struct SettleCase {
    const char* name;
    PanorellCustom::MovementAxis axis;
    glm::vec2 viewSize;
};

TEST_F(Motion, AViewOfAnyShapeSettlesOnItsNewPanelAndSaysSoOnce) {
    const SettleCase cases[] = {
        {"flat strip", PanorellCustom::MovementAxis::Horizontal, {600, 100}},
        {"tall horizontal view", PanorellCustom::MovementAxis::Horizontal, {600, 400}},
        {"vertical view", PanorellCustom::MovementAxis::Vertical, {300, 500}},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (viewObject) world.DestroyImmediate(*viewObject);
        // Cleared when the old view is gone and before the new one is watched, so the counts
        // belong to this shape alone.
        log = {};
        Strip(5, c.viewSize);
        view->movementAxis = c.axis;
        Start(0);
        view->GoToPanel(1, false);
        Frame();
        // One frame closes only a third of the way, 250 of 750 units in the strips, so panel 0 is
        // still the current one.
        EXPECT_EQ(view->CurrentPanel(), 0);
        EXPECT_EQ(log.Count("changing"), 1);
        Settle();
        EXPECT_EQ(view->CurrentPanel(), 1);
        EXPECT_EQ(log.Count("changed"), 1);
        EXPECT_TRUE(Centred(1));
        // How many of these events the way takes is left open; the count after settling is the
        // baseline that must not grow.
        const int changing = log.Count("changing");
        Frames(5);  // settled: no more events
        EXPECT_EQ(log.Count("changing"), changing);
    }
}

TEST_F(Motion, AVerticalViewSettlesWithinATenthOfItsWidthAlongItsAxis) {
    Strip(5, {300, 500});  // a tenth of the width is 30, of the height 50
    view->movementAxis = PanorellCustom::MovementAxis::Vertical;
    Start(0);
    view->GoToPanel(1, false);
    float before = INFINITY;
    bool passedBetween = false;  // a frame between the two measures, not yet settled
    for (int i = 0; i < 60 && view->CurrentPanel() == 0; ++i) {
        before = std::abs(ScreenOffset(1).y);
        Frame();
        passedBetween = passedBetween || (before < 50.0f && before >= 30.0f);
    }
    ASSERT_EQ(view->CurrentPanel(), 1);
    EXPECT_LT(std::abs(ScreenOffset(1).y), 30.0f);
    EXPECT_GE(before, 30.0f) << "not settled one frame earlier";
    EXPECT_TRUE(passedBetween) << "the snap passed a point that only a tenth of the height takes";
    EXPECT_EQ(log.Count("changed"), 1);
}

// The Previous column of the snap-target table: a fast fling goes back to the panel it left
// when the nearest panel has not reached the centre yet, and on when it has gone past.
struct PreviousCase {
    const char* name;
    PanorellCustom::MovementAxis axis;
    int start;
    glm::vec2 travel;
    int nearest;   // where the release leaves the nearest panel
    int expected;  // where snapTarget Previous takes it
};
void PrintTo(const PreviousCase& c, std::ostream* os) {
    *os << c.name;
}
const PreviousCase PreviousCases[] = {
    {"LeftBeforeTheCentreGoesBack", PanorellCustom::MovementAxis::Horizontal, 0, {-460, 0}, 1, 0},
    {"RightPastTheCentreGoesOn", PanorellCustom::MovementAxis::Horizontal, 2, {460, 0}, 1, 2},
    {"UpPastTheCentreGoesOn", PanorellCustom::MovementAxis::Vertical, 2, {0, 400}, 1, 2},
    {"DownBeforeTheCentreGoesBack", PanorellCustom::MovementAxis::Vertical, 2, {0, -400}, 3, 2},
};
class PreviousTarget : public Motion, public testing::WithParamInterface<PreviousCase> {};

TEST_P(PreviousTarget, DecidesByTheSideOfTheCentreTheNearestPanelIsOn) {
    const PreviousCase& c = GetParam();
    for (const auto target :
         {PanorellCustom::SnapTarget::Nearest, PanorellCustom::SnapTarget::Previous}) {
        SCOPED_TRACE(target == PanorellCustom::SnapTarget::Nearest ? "nearest" : "previous");
        if (viewObject) world.DestroyImmediate(*viewObject);
        Strip(5, c.axis == PanorellCustom::MovementAxis::Vertical ? glm::vec2(300, 500)
                                                                  : glm::vec2(600, 100));
        view->movementAxis = c.axis;
        view->snapTarget = target;
        view->minimumSwipeSpeed = 0;
        Start(c.start);
        const glm::vec2 from = ScreenCentre - c.travel / 2.0f;
        Swipe(from, from + c.travel, 6);
        EXPECT_EQ(view->NearestPanel(), c.nearest);
        Settle();
        EXPECT_EQ(view->CurrentPanel(),
                  target == PanorellCustom::SnapTarget::Nearest ? c.nearest : c.expected);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, PreviousTarget, testing::ValuesIn(PreviousCases),
                         [](const testing::TestParamInfo<PreviousCase>& info) {
                             return info.param.name;
                         });

TEST_F(Motion, TheNearestPanelSearchSkipsAnInactivePanelAndKeepsTheLastAnswer) {
    Strip();
    Start(0);
    view->GoToPanel(2, true);  // panel 2 centred: the nearest by length
    view->SetNearestPanel(4);
    Panel(2).SetActive(false);
    view->GoToNextPanel();
    // No second-best length is tried: the last answer stands, and the last panel stays.
    EXPECT_EQ(view->NearestPanel(), 4);
    EXPECT_EQ(view->TargetPanel(), 4);
}

TEST_F(Motion, AVerticalViewKeepsPanelsActiveUpToOneCellBeyondItsHeight) {
    // Reach: half the height (250) and a cell's height (500), 750 from the centre. Across the
    // axis the numbers are smaller: half the width with a cell's height is 650.
    Strip(5, {300, 500});
    view->movementAxis = PanorellCustom::MovementAxis::Vertical;
    view->useOcclusionCulling = true;
    view->automaticLayoutSpacing = 0.4f;  // panels 700 apart
    Start(0);
    view->GoToPanel(1, false);  // culled as the content moves
    Settle();
    ASSERT_TRUE(Centred(1));
    const bool active[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Panel(i).ActiveSelf(), active[i]) << i;
}

TEST_F(Motion, ADragStepWithoutABegunDragSelectsNothing) {
    Strip();
    Start(0);
    view->SetEnabled(false);  // the drag begins on the scroll rect alone
    Press(ScreenCentre);
    MoveTo(ScreenCentre - glm::vec2(40, 0));
    MoveTo(ScreenCentre - glm::vec2(80, 0));
    view->SetEnabled(true);
    MoveTo(ScreenCentre - glm::vec2(120, 0));
    MoveTo(ScreenCentre - glm::vec2(160, 0));
    EXPECT_EQ(log.Count("selecting"), 0);
    Release(ScreenCentre - glm::vec2(160, 0));
    Swipe(ScreenCentre, ScreenCentre - glm::vec2(120, 0), 3);
    EXPECT_EQ(log.Count("selecting"), 3) << "a drag the view saw begin";
}

TEST_F(Motion, HardSnapSwitchesInertiaOnForTheDragAndOffOnceATargetIsChosen) {
    Strip();
    // The drag below moves 60 units a frame, which is above 400 a second as long as a frame is
    // shorter than 0.15 seconds.
    view->thresholdSnappingSpeed = 400;
    Start(0);
    // Off after set-up, so that finding it on below can only come from the drag.
    scroll->inertia = false;
    Press(ScreenCentre + glm::vec2(150, 0));
    MoveTo(ScreenCentre + glm::vec2(100, 0));
    EXPECT_TRUE(scroll->inertia);
    for (int i = 0; i < 3; ++i) MoveTo(ScreenCentre - glm::vec2(i * 60.0f, 0));
    Release(ScreenCentre - glm::vec2(120, 0));
    // The release is faster than the threshold: the content coasts on before a target is
    // chosen, then the snap alone moves it.
    EXPECT_TRUE(scroll->inertia);
    EXPECT_EQ(log.Count("selected"), 0);
    const float released = content->AnchoredPosition().x;
    int coasting = 0;
    // The limit of 60 frames ends the loop if inertia stays on; the check after it then fails
    // instead of the test hanging.
    while (scroll->inertia && coasting < 60) {
        Frame();
        ++coasting;
    }
    EXPECT_GT(coasting, 1);
    EXPECT_LT(content->AnchoredPosition().x, released - 50.0f);
    EXPECT_FALSE(scroll->inertia);
    EXPECT_EQ(log.Count("selected"), 1);
    Settle();
    EXPECT_EQ(view->CurrentPanel(), 1);

    view->hardSnap = false;  // then the view leaves inertia alone
    // Tried from both states, since one alone would not tell leaving inertia alone from setting it
    // to that value: off stays off, then on stays on.
    view->GoToPanel(2, false);
    EXPECT_FALSE(scroll->inertia);
    scroll->inertia = true;
    view->GoToPanel(1, false);
    EXPECT_TRUE(scroll->inertia);
}

TEST_F(Motion, AddedVelocityCoastsUntilSlowThenSnapsToTheNearest) {
    Strip();
    view->thresholdSnappingSpeed = 100;
    Start(0);
    // A negative x carries the content left, towards the higher panel numbers. Without any drag
    // the view still waits until the speed is under the threshold of 100 before it chooses a
    // target.
    view->AddVelocity({-3000, 0});
    Frame();
    EXPECT_EQ(log.Count("selected"), 0);
    Frames(90);
    EXPECT_EQ(log.Count("selected"), 1);
    Settle();
    // It coasted about 1450 units: panel 2 (at 1500) was the nearest when it slowed down.
    EXPECT_EQ(view->CurrentPanel(), 2);
}

struct StepCase {
    bool endless;
    int start;
    bool next;
    int expected;
};

TEST_F(Motion, NextAndPreviousStopAtTheEndsUnlessEndless) {
    const StepCase cases[] = {{false, 4, true, 4}, {true, 4, true, 0},  {false, 0, false, 0},
                              {true, 0, false, 4}, {false, 2, true, 3}, {false, 2, false, 1}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.endless ? "endless, " : "") << "from " << c.start
                                        << (c.next ? " next" : " previous"));
        if (viewObject) world.DestroyImmediate(*viewObject);
        log = {};
        Strip();
        view->infinitelyScroll = c.endless;
        Start(c.start);
        // The target is chosen in the call, with no frame needed. At an end without endless
        // scrolling the panel chosen is the one already shown: that is still one selection, but no
        // callback, because the number does not change.
        c.next ? view->GoToNextPanel() : view->GoToPreviousPanel();
        EXPECT_EQ(view->TargetPanel(), c.expected);
        EXPECT_EQ(log.Count("selected"), 1);  // also when it stays
        EXPECT_EQ(
            log.Count("callback " + std::to_string(c.start) + ">" + std::to_string(c.expected)),
            c.start == c.expected ? 0 : 1);
    }
}

TEST_F(Motion, AnOccludedPanelIsNotChosenButTheSelectionStillReports) {
    Strip();
    view->useOcclusionCulling = true;
    Button& previous = MakePanel("Previous").AddComponent<Button>();
    Button& next = MakePanel("Next").AddComponent<Button>();
    view->previousButton = &previous;
    view->nextButton = &next;
    std::vector<Toggle*> toggles;
    SceneObject& dots = MakeDots(5, &toggles);
    view->pagination = &dots;
    Start(0);
    // Active up to one cell beyond the viewport's edge: 300 + 600 from the centre.
    const bool active[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Panel(i).ActiveSelf(), active[i]) << i;
    ASSERT_FALSE(previous.Owner().ActiveSelf());

    // Panel 2 is 1500 units away, beyond the reach of 900, and so inactive. The target stays 0 and
    // toggle 0 stays on, yet the selection event fires.
    view->GoToPanel(2, false);
    EXPECT_EQ(view->TargetPanel(), 0);
    EXPECT_EQ(log.Count("selected"), 1);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->IsClickable());
    EXPECT_TRUE(previous.Owner().ActiveSelf());  // the buttons follow the number asked for
    EXPECT_TRUE(next.Owner().ActiveSelf());

    view->GoToPanel(1, false);  // panels come into reach as the content moves
    Settle();
    // With panel 1 centred, panels 0 and 2 are 750 away and within reach, while panel 3 at 1500 is
    // not.
    const bool later[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Panel(i).ActiveSelf(), later[i]) << i;
}

TEST_F(Motion, AVetoSendsTheViewBackWithoutTheCallbackButStillReports) {
    Strip();
    Start(1);
    std::vector<std::pair<int, int>> asked;
    view->SetPanelSelectedCallback([&](int from, int to) {
        asked.emplace_back(from, to);
        return false;
    });
    view->GoToPanel(3, false);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(view->TargetPanel(), 1);
    // The whole log is compared, so a callback entry for the refused move would fail the test as
    // well.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"selected"}));
    view->GoToPanel(1, false);  // the same panel asks nobody
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(Motion, AFastGoToArrivesInTheSameCall) {
    Strip();
    Start(0);
    view->GoToPanel(3, true);
    EXPECT_TRUE(Centred(3));
    EXPECT_EQ(view->CurrentPanel(), 3);
    // No frame runs after the call, so the position, the current panel and all three events come
    // from it, the change last.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"callback 0>3", "selected", "changed"}));
}

TEST_F(Motion, ATogglesListenerRunsTheSelectionASecondTime) {
    Strip();
    SceneObject& dots = MakeDots(5);
    view->pagination = &dots;
    Start(0);
    view->SetPanelSelectedCallback([this](int from, int to) {
        log.calls.push_back("validate " + std::to_string(from) + ">" + std::to_string(to));
        return true;
    });
    view->GoToPanel(2, false);
    // GoToPanel switches toggle 2 on, and that toggle's listener asks for panel 2 again, so the
    // sequence runs twice, both times from 0 with no frame in between. Set-up leaves no entries
    // here, because it switches the starting toggle on before it attaches listeners.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"validate 0>2", "callback 0>2", "selected",
                                                   "validate 0>2", "callback 0>2", "selected"}));
}

TEST_F(Motion, WithTimeStoppedTheSnapWaitsAndTheMeasuredVelocityIsKept) {
    Strip();
    Start(0);
    view->GoToPanel(2, false);
    Frame();
    const glm::vec2 moving = view->Velocity();
    ASSERT_LT(moving.x, 0.0f);
    // Frames now have no scaled length, and a velocity measured over one would divide by zero, so
    // the view must keep the last one it measured.
    Time::SetTimeScale(0);
    const glm::vec2 before = content->AnchoredPosition();
    Frames(3);
    const glm::vec2 paused = view->Velocity();
    EXPECT_EQ(content->AnchoredPosition(), before);
    view->useUnscaledTime = true;  // the view can run on unscaled time instead
    Frame();
    // The scale is static state that outlives this test's view, so it is restored before the
    // checks.
    Time::SetTimeScale(1);
    EXPECT_EQ(paused, moving);
    EXPECT_NE(content->AnchoredPosition(), before);
}

TEST_F(Motion, TheFramePassKeepsToThePanelsThatExist) {
    Strip();
    view->useOcclusionCulling = true;
    view->infinitelyScroll = true;
    Start(4);
    // Panels leave behind the view's back: its arrays are stale until the next set-up.
    world.DestroyImmediate(Panel(4));
    // The higher number goes first, so that 3 still names the same panel.
    world.DestroyImmediate(Panel(3));
    Frames(3);
    view->GoToPanel(4, false);  // gone: the target stays
    EXPECT_EQ(view->TargetPanel(), 4);
    // These calls have no result to compare; they must only cope with arrays of five entries while
    // three panels exist.
    view->GoToNextPanel();
    Swipe(ScreenCentre + glm::vec2(150, 0), ScreenCentre, 3);
    Settle();
    // Starts here so that lines logged by the calls above are not counted. The one expected comes
    // from set-up pulling the starting panel from 4 to 2.
    TestSupport::LogCapture clamped;
    view->Setup();
    EXPECT_EQ(clamped.lines.size(), 1u);
    EXPECT_EQ(view->Panels().size(), 3u);
    EXPECT_EQ(view->CurrentPanel(), 2);  // the starting panel, clamped to what is left
}

}  // namespace
}  // namespace ScrollSnapTest
