// The name labels stay hidden exactly while the watched board is active in the hierarchy, seen
// in the frame it changes; a watched object that is missing hides nothing and is reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/GameTypes.h"
#include "src/ui/HideWhileActive.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::HideWhileActive;

namespace {

// Sets up one hider with two labels in its list and leaves the watched object unset, so that each
// test decides what is watched, or that nothing is. Labels are created in list order, and Shown
// reports them in that same order.
class HideWhileActiveTest : public TestSupport::WorldFixture {
protected:
    HideWhileActiveTest() {
        Game::RegisterGameTypes();  // reports name the field by its registered name
        hider = &Make("Labels").AddComponent<HideWhileActive>();
        for (const char* name : {"Label1", "Label2"}) {
            SceneObject& label = Make(name);
            labels.push_back(&label);
            hider->objHiddenList.emplace_back(label);
        }
    }
    // Reads each label's own flag, which is what the hider is expected to switch, and not its
    // state in the hierarchy.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const SceneObject* l : labels) shown.push_back(l->ActiveSelf());
        return shown;
    }

    HideWhileActive* hider;
    std::vector<SceneObject*> labels;
};

// One row of the truth table: the labels end up hidden only if the watched object and its parent
// are both active. The labels' earlier state must make no difference, which is why the same
// watched state appears with labels shown and hidden.
struct WatchCase {
    const char* name;
    bool watchedSelf;   // the watched object's own flag
    bool parentActive;  // its parent's
    bool labelsBefore;  // the labels' flags before the frame
    bool labelsAfter;
};
// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

const WatchCase WatchCases[] = {
    {"ActiveHidesShownLabels", true, true, true, false},
    {"ActiveKeepsHiddenLabelsHidden", true, true, false, false},
    {"InactiveShowsHiddenLabels", false, true, false, true},
    {"InactiveKeepsShownLabelsShown", false, true, true, true},
    {"ActiveUnderAnInactiveParentCountsAsInactive", true, false, false, true},
};

class HideWhileActiveCase : public HideWhileActiveTest,
                            public testing::WithParamInterface<WatchCase> {};

TEST_P(HideWhileActiveCase, TheLabelsFollowTheWatchedObjectInTheSameFrame) {
    const WatchCase& c = GetParam();
    SceneObject& parent = Make("Board");
    SceneObject& watched = Make("Panel", &parent);
    hider->objWatched = watched;
    parent.SetActive(c.parentActive);
    watched.SetActive(c.watchedSelf);
    // Set last, right before the single frame, so the result can only come from that one update.
    for (SceneObject* l : labels) l->SetActive(c.labelsBefore);
    Frame();
    EXPECT_EQ(Shown(), std::vector<bool>(labels.size(), c.labelsAfter));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HideWhileActiveCase, testing::ValuesIn(WatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HideWhileActiveTest, ShowsTheLabelsAgainWhenTheWatchedObjectGoesAndSkipsAMissingLabel) {
    SceneObject& watched = Make("Board");
    hider->objWatched = watched;
    SceneObject& gone = Make("Gone");
    // Inserted between the two labels, giving Label1, Gone, Label2. An update that stopped at the
    // dead entry would leave Label2 shown.
    hider->objHiddenList.emplace(hider->objHiddenList.begin() + 1, gone);
    world.DestroyImmediate(gone);
    Frame();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false})) << "the entry past the gone one too";
    watched.SetActive(false);
    Frame();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
    watched.SetActive(true);
    Frame();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
}

TEST_F(HideWhileActiveTest, AMissingWatchedObjectHidesNothingAndIsReportedOnce) {
    TestSupport::LogCapture log;
    // Hidden beforehand, so that finding them shown proves the hider switched them on without a
    // watched object.
    for (SceneObject* l : labels) l->SetActive(false);
    // Three frames, because a report made on every update would then be counted three times
    // instead of once.
    Frames(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
    const auto reports = std::count_if(log.lines.begin(), log.lines.end(), [](const LogLine& l) {
        return l.message.find("objWatched") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
}

}  // namespace
