// The paged view's set-up: layout numbers, buttons, pagination, adding and removing panels,
// Free mode, and the configuration errors with their texts.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/src/ui/scrollsnap/ScrollSnapFixture.h"

using namespace Engine;

namespace ScrollSnapTest {
namespace {

using Layout = ScrollSnapFixture;

// Log checks put this in front of the text they expect, so the case tables hold only the message
// itself and a change to the view's prefix needs changing only here.
constexpr const char* Prefix = "<b>[Panorell]</b> ";

TEST_F(Layout, AHorizontalViewFitsItsCellsToItsRectangleAndCentresTheStartingPanel) {
    MakeView({1000, 500}, 3);
    // The view sets itself up in its first frame, which is why tests may still change its settings
    // between MakeView and this call.
    Frame();
    EXPECT_EQ(view->size, glm::vec2(1000, 500));
    // Cells are as wide as the view, 1000, and stand 1250 apart with the default spacing of a
    // quarter cell. The first centre is half a cell in: 500, then 500 + 1250 = 1750, then 3000.
    const float xs[] = {500, 1750, 3000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PanelRect(i).AnchoredPosition(), glm::vec2(xs[i], 0));
        EXPECT_EQ(PanelRect(i).AnchorMin(), glm::vec2(0, 0));
        // Both anchors lie on the content's left edge but span its full height, so the size delta
        // below reads as a plain width in x and as "no difference from the content's height" in y.
        EXPECT_EQ(PanelRect(i).AnchorMax(), glm::vec2(0, 1));
        EXPECT_EQ(PanelRect(i).Pivot(), glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(PanelRect(i).SizeDelta(), glm::vec2(1000, 0));
    }
    // Three steps of 1250 less the gap after the last cell: 3750 - 250 = 3500.
    EXPECT_EQ(content->SizeDelta().x, 3500.0f);
    EXPECT_EQ(content->Pivot(), glm::vec2(0, 0.5f));
    // With the pivot on the content's left edge, position 0 puts the first centre at 500, the
    // middle of the 1000 wide viewport. The screen check that follows confirms this without
    // relying on the layout numbers.
    EXPECT_EQ(content->AnchoredPosition().x, 0.0f);
    EXPECT_NEAR(glm::length(ScreenOffset(0)), 0.0f, 1e-3f);  // really in the middle
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_EQ(view->CurrentPanel(), 0);
    EXPECT_EQ(view->Panels().size(), 3u);
    EXPECT_EQ(view->Panels()[2], &Panel(2));
}

TEST_F(Layout, MarginsMoveThePivotAndGrowTheSizeDelta) {
    MakeView({400, 300}, 2);
    // Under the default control the set-up overwrites the size with the view's rectangle. Manual
    // keeps the 400 x 200 given here, which the expected fractions divide by.
    view->sizeControl = PanorellCustom::SizeControl::Manual;
    view->size = {400, 200};
    view->leftMargin = 10;
    view->rightMargin = 30;
    view->topMargin = 6;
    view->bottomMargin = 2;
    Frame();
    // The pivot moves by the left and bottom margins as fractions of the cell: 10 / 400 gives
    // 0.525 in x and 2 / 200 gives 0.51 in y.
    EXPECT_FLOAT_EQ(PanelRect(1).Pivot().x, 0.5f + 10.0f / 400.0f);
    EXPECT_FLOAT_EQ(PanelRect(1).Pivot().y, 0.5f + 2.0f / 200.0f);
    EXPECT_EQ(PanelRect(1).SizeDelta(), glm::vec2(420, 8));
}

// Vertical panels stand one cell high in a column from the content's bottom; the starting
// panel is centred in the viewport, as the displacements the view works with say.
TEST_F(Layout, AVerticalViewStacksItsPanelsUpwardsAndCentresTheStartingOne) {
    MakeView({300, 400}, 4);
    view->movementAxis = PanorellCustom::MovementAxis::Vertical;
    view->sizeControl = PanorellCustom::SizeControl::Manual;
    view->size = {300, 100};
    // Spacing is a fraction of the cell along the axis: half of 100 leaves gaps of 50, so panels
    // stand 150 apart.
    view->automaticLayoutSpacing = 0.5f;
    view->startingPanel = 2;
    Frame();
    // Half a cell plus one step from the content's bottom edge, 200 in all.
    EXPECT_EQ(PanelRect(1).AnchoredPosition(), glm::vec2(0, 50 + 150));
    EXPECT_EQ(PanelRect(1).Size(), glm::vec2(300, 100));
    EXPECT_EQ(content->Size(), glm::vec2(300, 4 * 150 - 50));
    EXPECT_NEAR(glm::length(ScreenOffset(2)), 0.0f, 1e-3f);
    // The next number lies one step above the shown panel, which fixes the upward direction as
    // well as the distance.
    EXPECT_NEAR(ScreenOffset(3).y, 150.0f, 1e-3f);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
}

TEST_F(Layout, FreeModeKeepsThePanelsWhereTheSceneHasThem) {
    MakeView({400, 300}, 2);
    // Off both axes of the first panel, so that a layout pass or a centring along one axis alone
    // would show up in the checks below.
    PanelRect(1).SetAnchoredPosition({120, -40});
    view->movementType = PanorellCustom::MovementType::Free;
    // Culling and endless scrolling are asked for here only to see the set-up switch them off
    // again: Free mode clears both, and automatic layout too.
    view->useOcclusionCulling = true;
    view->infinitelyScroll = true;
    view->startingPanel = 1;
    scroll->movementType = ScrollMovement::Unrestricted;  // no edges to spring back from
    Frame();
    EXPECT_EQ(PanelRect(1).AnchoredPosition(), glm::vec2(120, -40));
    EXPECT_EQ(PanelRect(1).SizeDelta(), glm::vec2(50, 50));
    // Half the viewport less the panel's own place: (200 - 120, 150 + 40) = (80, 190). Free mode
    // centres the starting panel on both axes.
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(200 - 120, 150 + 40));
    EXPECT_FALSE(view->useOcclusionCulling);
    EXPECT_FALSE(view->infinitelyScroll);
    EXPECT_FALSE(view->automaticallyLayout);
    EXPECT_TRUE(scroll->horizontal && scroll->vertical);
}

// The two flags are the expected visibility of the buttons after the first frame, for a view that
// does not scroll endlessly.
struct ButtonCase {
    int panels, startingPanel;
    bool previousShown, nextShown;
};

TEST_F(Layout, TheButtonsShowWhereThereIsAPanelToGoTo) {
    // The first panel has no previous, the last has no next, one in between has both, and a lone
    // panel has neither.
    const ButtonCase cases[] = {
        {5, 0, false, true}, {5, 4, true, false}, {5, 2, true, true}, {1, 0, false, false}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panels << " panels, starting at " << c.startingPanel);
        if (viewObject) world.DestroyImmediate(*viewObject);
        MakeView({400, 300}, c.panels);
        Button& previous = MakePanel("Previous").AddComponent<Button>();
        Button& next = MakePanel("Next").AddComponent<Button>();
        view->previousButton = &previous;
        view->nextButton = &next;
        view->startingPanel = c.startingPanel;
        Frame();
        EXPECT_EQ(previous.Owner().ActiveSelf(), c.previousShown);
        EXPECT_EQ(next.Owner().ActiveSelf(), c.nextShown);
        // One listener after the set-up: a second one would make a single click go two panels on.
        EXPECT_EQ(next.onClick.CodeListenerCount(), 1u);
        // The buttons stand on the canvas, not in the view, so destroying the view does not take
        // them along. They have to go before the next case makes its own.
        world.DestroyImmediate(previous.Owner());
        world.DestroyImmediate(next.Owner());
    }
}

TEST_F(Layout, PaginationSwitchesOnTheStartingToggleAndHidesTheSurplus) {
    MakeView({400, 300}, 3);
    std::vector<Toggle*> toggles;
    // Five toggles for three panels: the view lists them all but leaves only the first three
    // active.
    SceneObject& dots = MakeDots(5, &toggles);
    toggles[3]->Owner().SetActive(false);  // inactive toggles count too
    view->pagination = &dots;
    view->startingPanel = 1;
    Frame();
    ASSERT_EQ(view->Toggles().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->Toggles()[i], toggles[i]);
        EXPECT_EQ(toggles[i]->IsOn(), i == 1);
        // The toggle of the shown panel cannot be clicked, so a tap cannot switch it off and leave
        // the pagination with none on.
        EXPECT_EQ(toggles[i]->IsClickable(), i != 1);
        EXPECT_EQ(toggles[i]->Owner().ActiveSelf(), i < 3);
        EXPECT_EQ(toggles[i]->onValueChanged.CodeListenerCount(), 1u);
    }
    toggles[2]->SetIsOn(true);  // as a tap on it would
    // The toggle's listener made this selection, and the selection in turn switched off the toggle
    // of the panel it left.
    EXPECT_EQ(view->TargetPanel(), 2);
    EXPECT_FALSE(toggles[1]->IsOn());
    // Without toggle navigation the listener still hears the change but selects nothing, so the
    // target stays at 2 although toggle 0 is now on.
    view->toggleNavigation = false;
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(view->TargetPanel(), 2);

    // A second set-up switches the toggles before it replaces their listeners: the old
    // listener of the starting panel's toggle hears it.
    view->toggleNavigation = true;
    // Toggle 0 was left on above. It has to be off before the set-up, or switching it on would be
    // no change for the old listener to hear.
    toggles[0]->SetIsOn(false);
    int selections = 0;
    // Counted from here on, so that the selections made earlier in the test stay out of the
    // number.
    view->onPanelSelected.AddListener([&] { ++selections; });
    view->startingPanel = 0;
    view->Setup();
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(toggles[0]->IsOn());
    // The set-up replaced the listener instead of adding another. Were they to pile up, a tap
    // after two set-ups would select twice.
    EXPECT_EQ(toggles[0]->onValueChanged.CodeListenerCount(), 1u);
}

// Which panel is shown after a change of the panels, by its name.
struct ChangeCase {
    const char* name;
    int startingPanel;
    // A plain function pointer, so the cases may only use lambdas without captures. All get the
    // extra panel, though only those that add use it.
    void (*change)(PanorellCustom& view, SceneObject& extra);
    const char* shown;
    // Checked along with the name, because the two can part: a panel added in front leaves Panel2
    // shown but makes its number 3.
    int shownNumber;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// All cases start with Panel0 to Panel4. Removing index 2 while it is shown moves Panel3 into that
// index, so the number stays and the name changes; removing the shown last panel has nothing to
// slide in, so the view falls back to index 3.
const ChangeCase ChangeCases[] = {
    {"AddToBackKeepsTheShownPanel", 2,
     [](PanorellCustom& v, SceneObject& extra) { v.AddToBack(extra); }, "Panel2", 2},
    {"AddToFrontShiftsTheShownPanelsNumber", 2,
     [](PanorellCustom& v, SceneObject& extra) { v.AddToFront(extra); }, "Panel2", 3},
    {"AddAtTheShownIndexShowsTheNewPanel", 2,
     [](PanorellCustom& v, SceneObject& extra) { v.Add(extra, 2); }, "Extra", 2},
    {"RemoveOfTheShownLastPanelShowsTheNewLast", 4,
     [](PanorellCustom& v, SceneObject&) { v.RemoveFromBack(); }, "Panel3", 3},
    {"RemoveOfTheShownPanelShowsTheOneThatSlidIn", 2,
     [](PanorellCustom& v, SceneObject&) { v.Remove(2); }, "Panel3", 2},
    {"RemoveBeforeTheShownPanelKeepsIt", 2,
     [](PanorellCustom& v, SceneObject&) { v.RemoveFromFront(); }, "Panel2", 1},
};

// Runs the one test below once for each row of the table above.
class PanelChange : public ScrollSnapFixture, public testing::WithParamInterface<ChangeCase> {};

TEST_P(PanelChange, ShowsTheExpectedPanelCentredAtOnce) {
    const ChangeCase& c = GetParam();
    MakeView({400, 300}, 5);
    view->startingPanel = c.startingPanel;
    Frame();
    SceneObject& extra = MakePanel("Extra");
    // Locked beforehand so that finding the lock gone afterwards proves that the change ran a full
    // set-up.
    view->SetIsLockedPanelSelection(true);
    TestSupport::LogCapture log;
    c.change(*view, extra);
    // The change names the panel to show itself: no starting panel out of range to clamp.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    // The set-up shows whatever startingPanel names, so the change has to write the new number
    // there first. It therefore overwrites the value the scene configured.
    EXPECT_EQ(view->startingPanel, c.shownNumber);
    EXPECT_FALSE(view->IsLockedPanelSelection());  // a successful change sets up again
    EXPECT_EQ(view->CurrentPanel(), c.shownNumber);
    EXPECT_EQ(view->TargetPanel(), c.shownNumber);
    EXPECT_EQ(Panel(c.shownNumber).name, c.shown);
    EXPECT_EQ(view->Panels().size(), static_cast<std::size_t>(view->NumberOfPanels()));
    // No frame has passed since the change: the view jumps to the panel and does not snap towards
    // it.
    EXPECT_NEAR(glm::length(ScreenOffset(c.shownNumber)), 0.0f, 1e-3f);
    // Further frames must not drift to a neighbour, as they would if the snap still aimed at the
    // number from before the change.
    Frames(5);
    EXPECT_EQ(view->CurrentPanel(), c.shownNumber);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelChange, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(Layout, APanelAddedUnderInvalidSettingsStaysUnlaidAndTheFramePassKeepsToKnownPanels) {
    MakeView({400, 300}, 2);
    view->automaticallyLayout = false;  // Add refuses, so the panel stays where it was
    Frame();
    SceneObject& extra = MakePanel("Extra");
    TestSupport::LogCapture log;
    view->AddToBack(extra);
    // Refused before the panel was touched: it is still a child of the canvas.
    EXPECT_EQ(extra.GetTransform().Parent(), &canvasObject->GetTransform());
    view->automaticallyLayout = true;
    view->snappingSpeed = -1;  // laid out never: the re-parented panel keeps its world place
    const glm::vec3 before = extra.GetTransform().Position();
    view->AddToBack(extra);
    EXPECT_EQ(extra.GetTransform().Parent(), &content->GetTransform());
    // The two counts come from different places: NumberOfPanels follows the content's children at
    // once, while Panels() is the list made by the last successful set-up.
    EXPECT_EQ(view->NumberOfPanels(), 3);
    EXPECT_EQ(view->Panels().size(), 2u);  // stale until the next Setup
    EXPECT_NEAR(glm::distance(extra.GetTransform().Position(), before), 0.0f, 1e-3f);
    Frames(3);  // the frame pass keeps to the panels it knows
    view->snappingSpeed = 10;
    view->Setup();
    EXPECT_EQ(view->Panels().size(), 3u);
}

// One faulty call on a working view of three panels, with the error it must log.
struct ErrorCase {
    const char* name;
    void (*act)(PanorellCustom& view);
    const char* message;
    // Whether the log line also carries the view's object as its context; the two errors about
    // automatic layout do not.
    bool withContext;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Adding accepts one index more than removing, since index 3 of three panels means the end. The
// adds pass a panel the view already holds: they are refused before the argument is used, so no
// extra object is needed.
const ErrorCase ErrorCases[] = {
    {"AddPastTheEnd", [](PanorellCustom& v) { v.Add(v.Panels()[0].Get(), 4); },
     "Index must be an integer from 0 to 3.", true},
    {"AddBeforeTheStart", [](PanorellCustom& v) { v.Add(v.Panels()[0].Get(), -1); },
     "Index must be an integer from 0 to 3.", true},
    {"RemovePastTheEnd", [](PanorellCustom& v) { v.Remove(3); },
     "Index must be an integer from 0 to 2.", true},
    {"RemoveBeforeTheStart", [](PanorellCustom& v) { v.Remove(-1); },
     "Index must be an integer from 0 to 2.", true},
    {"AddWithoutAutomaticLayout",
     [](PanorellCustom& v) {
         // Switched off inside the case, after the first frame has laid the view out, so that only
         // the add is refused.
         v.automaticallyLayout = false;
         v.AddToBack(v.Panels()[0].Get());
     },
     "\"Automatic Layout\" must be enabled for content to be dynamically added during runtime.",
     false},
    {"RemoveWithoutAutomaticLayout",
     [](PanorellCustom& v) {
         v.automaticallyLayout = false;
         v.RemoveFromBack();
     },
     "\"Automatic Layout\" must be enabled for content to be dynamically removed during runtime.",
     false},
    {"GoToAPanelThatIsNotThere", [](PanorellCustom& v) { v.GoToPanel(3, false); },
     "Panel number must be an integer from 0 to 2 (was 3).", true},
};

class ConfigurationError : public ScrollSnapFixture,
                           public testing::WithParamInterface<ErrorCase> {};

TEST_P(ConfigurationError, IsLoggedAndChangesNothing) {
    const ErrorCase& c = GetParam();
    MakeView({400, 300}, 3);
    // Not 0, so that a call which wrongly reset the target would be noticed.
    view->startingPanel = 1;
    Frame();
    const glm::vec2 before = content->AnchoredPosition();
    TestSupport::LogCapture log;
    c.act(*view);
    // An assertion, not an expectation: the lines after it index into the log and must not run on
    // an empty one.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].message, std::string(Prefix) + c.message);
    EXPECT_EQ(log.lines[0].context, c.withContext ? "View" : "");
    EXPECT_EQ(view->NumberOfPanels(), 3);
    EXPECT_EQ(view->TargetPanel(), 1);
    EXPECT_EQ(content->AnchoredPosition(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigurationError, testing::ValuesIn(ErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return info.param.name;
                         });

TEST_F(Layout, AnEmptyViewHasNothingToRemoveAndTakesNoNegativeIndex) {
    MakeView({400, 300}, 0);
    // Listening starts before the first frame, because that is when the set-up would complain.
    TestSupport::LogCapture log;
    Frame();
    EXPECT_TRUE(log.lines.empty());  // nothing to lay out is no error
    view->RemoveFromBack();
    SceneObject& extra = MakePanel("Extra");
    view->Add(extra, -1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].message, std::string(Prefix) + "There are no panels to remove.");
    // With no panels the upper bound is the count itself, 0. Only negative indices are refused
    // here, as the add with index 3 further down shows.
    EXPECT_EQ(log.lines[1].message, std::string(Prefix) + "Index must be an integer from 0 to 0.");
    EXPECT_EQ(view->NumberOfPanels(), 0);
    view->Add(extra, 3);  // any other index lands at 0 and shows it
    EXPECT_EQ(view->NumberOfPanels(), 1);
    EXPECT_EQ(view->CurrentPanel(), 0);
    EXPECT_NEAR(glm::length(ScreenOffset(0)), 0.0f, 1e-3f);
}

TEST_F(Layout, ANegativeSnappingSpeedStopsTheSetUpAndLaterLayouts) {
    MakeView({400, 300}, 3);
    view->snappingSpeed = -2;
    const glm::vec2 before = PanelRect(1).AnchoredPosition();
    TestSupport::LogCapture log;
    // Three frames but two lines: the failed set-up is not tried again each frame. The first line
    // names the fault, the second says that the configuration is invalid.
    Frames(3);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].message, std::string(Prefix) + "Snapping speed cannot be negative.");
    EXPECT_EQ(log.lines[0].context, "View");
    EXPECT_NE(log.lines[1].message.find("Invalid configuration."), std::string::npos);
    EXPECT_EQ(PanelRect(1).AnchoredPosition(), before);  // not laid out
    EXPECT_TRUE(view->Panels().empty());

    // The removal happens before the layout is checked, so the panel is gone although the set-up
    // that follows fails and logs the third line.
    view->RemoveFromFront();  // the content change stays, without a layout
    EXPECT_EQ(view->NumberOfPanels(), 2);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2].message, std::string(Prefix) + "Snapping speed cannot be negative.");
    Frames(2);  // and still no frame pass
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(Layout, AStartingPanelOutsideThePanelsIsClampedWithAnError) {
    for (const int start : {7, -2}) {
        SCOPED_TRACE(start);
        if (viewObject) world.DestroyImmediate(*viewObject);
        MakeView({400, 300}, 3);
        view->startingPanel = start;
        TestSupport::LogCapture log;
        Frame();
        // The nearest valid number: 7 becomes 2, the last of three panels, and -2 becomes 0.
        const int shown = start < 0 ? 0 : 2;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].message,
                  std::string(Prefix) + "Starting panel must be an integer from 0 to 2 (was " +
                      std::to_string(start) + "); showing panel " + std::to_string(shown) + ".");
        // The field itself is corrected, so a later set-up finds a valid number and does not log
        // the error again.
        EXPECT_EQ(view->startingPanel, shown);
        EXPECT_EQ(view->CurrentPanel(), shown);
        EXPECT_NEAR(glm::length(ScreenOffset(shown)), 0.0f, 1e-3f);
    }
}

TEST_F(Layout, AViewWithoutWidthOrHeightIsRefused) {
    // One zero side is enough to be refused, whichever axis the view scrolls along.
    for (const glm::vec2 viewSize : {glm::vec2(0, 300), glm::vec2(400, 0)}) {
        if (viewObject) world.DestroyImmediate(*viewObject);
        MakeView(viewSize, 3);
        TestSupport::LogCapture log;
        Frames(2);
        ASSERT_EQ(log.lines.size(), 1u);
        // A search from the end limited to position 0 finds the text only at the very start, so
        // this is a "starts with" test that leaves the rest of the message free.
        EXPECT_EQ(
            log.lines[0].message.rfind(std::string(Prefix) + "The panel size cannot be zero", 0),
            0u)
            << log.lines[0].message;
        EXPECT_TRUE(view->Panels().empty());
        // The pivot divides the margins by the cell size, and 0 / 0 would leave NaN in the
        // rectangle. Finite values show that the set-up stopped before that step.
        const glm::vec2 p = PanelRect(0).Pivot();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(Layout, APanelWithoutARectangleIsNamed) {
    MakeView({400, 300}, 2);
    // Becomes the content's third child, hence number 2 in the message, but it is a plain object
    // without a UiRect.
    Make("Loose", &content->Owner());
    TestSupport::LogCapture log;
    Frames(2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message,
              std::string(Prefix) + "Panel 2 ('Canvas/View/Content/Loose') has no UI rectangle.");
    // One bad panel stops the whole set-up: the two good ones are not listed either.
    EXPECT_TRUE(view->Panels().empty());
}

TEST_F(Layout, TheLockIsTheScrollRectsEnabledSwitch) {
    MakeView({400, 300}, 3);
    Frame();
    view->SetIsLockedPanelSelection(true);
    EXPECT_FALSE(scroll->IsEnabled());
    // The view keeps no flag of its own, so code that enables the scroll rect directly also ends
    // the lock, and disabling it sets one.
    scroll->SetEnabled(true);
    EXPECT_FALSE(view->IsLockedPanelSelection());
    scroll->SetEnabled(false);
    view->Setup();  // every set-up ends a lock
    EXPECT_FALSE(view->IsLockedPanelSelection());
}

}  // namespace
}  // namespace ScrollSnapTest
