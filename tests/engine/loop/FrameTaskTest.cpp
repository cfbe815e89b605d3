/*
 * These tests run coroutine tasks on a component and check in which frame each one resumes, ends
 * or is stopped. The component's tasks write to a log, often with the frame number, and the tests
 * compare that log after running a known number of frames. A task runs up to its first wait inside
 * StartTask, and from then on it moves only when a frame is run. The later tests cover what ends a
 * task early: a stop, deactivation, destruction or an exception.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    // The first entry is written before any wait, so it appears during StartTask. The second marks
    // the frame in which the wait ended.
    Task WaitThenNote(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Task Unscaled(float seconds) {
        co_await WaitUnscaledSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Task Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitFrame();
            log.push_back("frame@" + std::to_string(Time::FrameCount()));
        }
    }
    Task Child() {
        log.push_back("child-begin");
        co_await WaitFrame();
        co_await WaitFrame();
        log.push_back("child-end@" + std::to_string(Time::FrameCount()));
    }
    // The child is awaited directly, without StartTask, so it runs as part of this task and has no
    // handle of its own.
    Task Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-resumed@" + std::to_string(Time::FrameCount()));
    }
    // Never ends by itself, so a test using it sees it finish only if something stops it.
    Task Forever() {
        for (;;) co_await WaitFrame();
    }
    // Waits a frame first so that the exception is thrown while a frame runs, not inside
    // StartTask.
    Task Fails() {
        co_await WaitFrame();
        throw std::runtime_error("task failure");
    }
};

class FrameTaskTest : public TestSupport::WorldFixture {
protected:
    Host& host = Make("host").AddComponent<Host>();
};

TEST_F(FrameTaskTest, TheFirstStepRunsAtOnce) {
    host.StartTask(host.WaitThenNote(1.0f));
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin"}));
}

TEST_F(FrameTaskTest, AOneFrameWaitResumesInTheNextFrame) {
    // Moves the frame count to 1 before the start, so the first resume at frame 2 shows that the
    // wait counts from the starting frame.
    Frame();  // frame 1
    host.StartTask(host.Frames(2));
    Frames(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame@2", "frame@3"}));
}

// A seconds wait is done at the first frame whose accumulated game time reaches it.
struct SecondsCase {
    float wait;
    float frameTime;
    int doneAtFrame;  // counted from the frame after the start
    friend void PrintTo(const SecondsCase& c, std::ostream* os) {
        *os << c.wait << " s in frames of " << c.frameTime << " s";
    }
};

class SecondsWaitTest : public FrameTaskTest, public testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWaitTest, DoneAtTheFirstFrameThatReachesIt) {
    const SecondsCase c = GetParam();
    host.StartTask(host.WaitThenNote(c.wait));
    int frames = 0;
    // The log holds "begin" from the start, so a size of 2 means the wait is over. The limit of
    // 1000 turns a wait that never ends into a failure instead of a hang.
    while (host.log.size() < 2 && frames < 1000) {
        Frame(c.frameTime);
        ++frames;
    }
    EXPECT_EQ(frames, c.doneAtFrame);
}

// A wait of 0.5 s in frames of 0.3 s ends at frame 2, because 0.3 falls short and 0.6 passes it. A
// wait of zero still takes one frame. The 1/30 and 1/60 rows also check that rounding in the
// summed time does not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Table, SecondsWaitTest,
                         testing::Values(SecondsCase{0.5f, 1.0f / 30.0f, 15},
                                         SecondsCase{0.5f, 0.1f, 5}, SecondsCase{0.5f, 0.3f, 2},
                                         SecondsCase{1.0f, 1.0f / 60.0f, 60},
                                         SecondsCase{0.0f, 0.1f, 1}, SecondsCase{0.05f, 0.1f, 1},
                                         SecondsCase{2.0f, 0.25f, 8}));

TEST_F(FrameTaskTest, TimeScaleZeroHoldsAScaledWaitButNotAnUnscaledOne) {
    Time::SetTimeScale(0.0f);
    host.StartTask(host.WaitThenNote(0.1f));
    host.StartTask(host.Unscaled(0.1f));
    Frames(10, 0.05f);
    // Two frames of 0.05 s complete the unscaled wait at frame 2, while ten frames at scale zero
    // add nothing to the scaled one.
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin", "end@2"}));
    Time::SetTimeScale(1.0f);
    Frames(2, 0.05f);
    // The scaled wait still needs its full 0.1 s, so two more frames after the tenth end it at
    // frame 12.
    EXPECT_EQ(host.log.back(), "end@12");
}

TEST_F(FrameTaskTest, ANestedTaskResumesItsParentInTheFrameItEnds) {
    host.StartTask(host.Parent());
    Frames(3);
    // The child waits through frames 1 and 2. Its parent goes on within frame 2, so nesting costs
    // no additional frame.
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end@2",
                                                  "parent-resumed@2"}));
}

TEST_F(FrameTaskTest, AwaitingAHandleResumesWhenThatTaskEnds) {
    TaskHandle child = host.StartTask(host.Frames(2));
    // A static function keeps its arguments in the coroutine's own frame. A capturing lambda would
    // leave the coroutine depending on a lambda object that may be gone when it resumes.
    struct Waiter {
        static Task Wait(Host& h, TaskHandle t) {
            co_await t;
            h.log.push_back("waiter@" + std::to_string(Time::FrameCount()));
        }
    };
    host.StartTask(Waiter::Wait(host, child));
    Frames(3);
    // The waiter resumes in frame 2, the same frame in which the awaited task writes its last
    // entry and ends.
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame@1", "frame@2", "waiter@2"}));
}

TEST_F(FrameTaskTest, StopEndsATaskAndStoppingAnEndedTaskDoesNothing) {
    TaskHandle h = host.StartTask(host.Frames(5));
    Frame();
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame@1"}));
    h.Stop();
    // A handle that was never given a task must accept Stop() as well.
    TaskHandle none;
    none.Stop();
}

TEST_F(FrameTaskTest, StoppingAParentStopsItsInlineChild) {
    TaskHandle parent = host.StartTask(host.Parent());
    parent.Stop();
    Frames(3);
    // The child had already begun inside StartTask, but neither its end nor the parent's
    // resumption may follow.
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

TEST_F(FrameTaskTest, DeactivationStopsTasksButDisablingDoesNot) {
    TaskHandle a = host.StartTask(host.Forever());
    host.SetEnabled(false);
    Frame();
    EXPECT_TRUE(a.IsRunning());
    host.Owner().SetActive(false);
    EXPECT_FALSE(a.IsRunning());

    // The object must be active again, since StartTask refuses to run anything on an inactive one.
    host.Owner().SetActive(true);
    TaskHandle b = host.StartTask(host.Forever());
    // Destroys the component together with its object, so host must not be used after this line.
    // The handle stays valid to ask.
    world.DestroyImmediate(host.Owner());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

TEST_F(FrameTaskTest, StartingOnAnInactiveObjectIsRefused) {
    // Set up before the refused start so that its message is captured.
    TestSupport::LogCapture log;
    host.Owner().SetActive(false);
    TaskHandle h = host.StartTask(host.Forever());
    EXPECT_TRUE(h.IsNone());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(FrameTaskTest, AFailingTaskIsLoggedAndEndsAlone) {
    TestSupport::LogCapture log;
    TaskHandle failing = host.StartTask(host.Fails());
    TaskHandle other = host.StartTask(host.Frames(3));
    Frames(3);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(log.Contains("task failure"));
    // Three entries mean that the second task ran in every frame, including the first, in which
    // the other one threw.
    EXPECT_EQ(host.log.size(), 3u) << "the other task went on";
    EXPECT_FALSE(other.IsRunning());
}

}  // namespace
