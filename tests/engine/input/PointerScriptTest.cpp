// Recorded pointer input: the file format read line by line with errors that name the file
// and the line, positions that read back as the very numbers written, and a recording that,
// played into another run, gives every frame the same pointer state as the original.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerScript.h"
#include "engine/loop/FrameLoop.h"
#include "support/TempFolder.h"

namespace {

using Engine::Input;
using Engine::ParsePointerScript;
using Engine::RecordedEvent;
using Kind = Engine::PointerEvent::Kind;

// --- the format -------------------------------------------------------------------------

TEST(PointerScript, ReadsTheSeedStepsAndEventsSkippingCommentsAndBlankLines) {
    // The text mixes what the reader has to accept: a comment, a blank line, a carriage return
    // before the line end, a tab, repeated and leading spaces, and an exponent. The step for frame
    // 12 comes after events of that frame, so within a frame the two kinds of line may come in
    // either order.
    const auto script = ParsePointerScript(
        "# frame kind x y\n\nseed 42\n1 step 0.0166\n12 press 1.5 2\r\n12\tmove  3 4\n"
        "12 step 0.25\n  13 release -1 1e3\n",
        "taps.txt");
    EXPECT_EQ(script.seed, 42u);
    const std::vector<Engine::RecordedStep> steps = {{1, 0.0166f}, {12, 0.25f}};
    EXPECT_EQ(script.steps, steps);
    const std::vector<RecordedEvent> events = {{12, {Kind::Press, {1.5f, 2.0f}}},
                                               {12, {Kind::Move, {3.0f, 4.0f}}},
                                               {13, {Kind::Release, {-1.0f, 1000.0f}}}};
    EXPECT_EQ(script.events, events);
}

TEST(PointerScript, AStepHoldsUntilTheNextAndNoneComesBeforeTheFirst) {
    // The first step covers frames 3 to 6 and the second everything from 7 on, as there is no
    // later one to end it.
    const Engine::PointerReplay replay(ParsePointerScript("3 step 0.5\n7 step 0.25\n", "f"));
    EXPECT_EQ(replay.StepOf(1), std::nullopt);
    EXPECT_EQ(replay.StepOf(2), std::nullopt);
    EXPECT_EQ(replay.StepOf(3), 0.5f);
    EXPECT_EQ(replay.StepOf(6), 0.5f);
    EXPECT_EQ(replay.StepOf(7), 0.25f);
    EXPECT_EQ(replay.StepOf(1000), 0.25f);
}

struct BadLine {
    const char* name;
    const char* text;
    const char* message;  // the whole error starts "taps.txt:LINE: "
};
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

const BadLine BadLines[] = {
    {"TooFewWords", "1 press 2\n", "taps.txt:1: 3 words instead of 4"},
    {"TooManyWords", "1 press 2 3 4\n", "taps.txt:1: 5 words instead of 4"},
    {"FrameZero", "0 press 1 2\n", "taps.txt:1: the frame is not a whole number from 1 up"},
    {"FrameNotANumber", "# c\nten press 1 2\n", "taps.txt:2: the frame is not a whole number"},
    {"FrameGoingBack", "5 press 1 2\n4 release 1 2\n", "taps.txt:2: frame 4 comes after frame 5"},
    {"UnknownKind", "5 click 1 2\n", "taps.txt:1: unknown kind \"click\""},
    {"PositionNotANumber", "5 press 1 y\n", "taps.txt:1: the position is not two numbers"},
    {"PositionNotFinite", "5 press inf 2\n", "taps.txt:1: the position is not two numbers"},
    {"StepNotANumber", "5 step soon\n", "taps.txt:1: the step is not a number of seconds"},
    {"StepBelowZero", "5 step -0.1\n", "taps.txt:1: the step is not a number of seconds"},
    {"StepGoingBack", "5 step 0.1\n4 press 1 2\n", "taps.txt:2: frame 4 comes after frame 5"},
    {"SeedNotANumber", "seed -3\n", "taps.txt:1: the seed is not a whole number"},
    {"SecondSeed", "seed 3\nseed 4\n", "taps.txt:2: a second seed"},
};

class PointerScriptBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(PointerScriptBadLine, IsRefusedNamingTheFileAndLine) {
    try {
        ParsePointerScript(GetParam().text, "taps.txt");
        // Reached only when the parser accepts the text, which is a failure for every entry of the
        // table.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The table may therefore leave off the end of a long message.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerScriptBadLine, testing::ValuesIn(BadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerScript, PositionsReadBackAsTheNumbersWritten) {
    // Numbers that a short decimal form would spoil: one very small, one close to the largest
    // float, and some with many significant digits. They are compared for equality, not within a
    // tolerance.
    for (const glm::vec2 p :
         {glm::vec2(0.1f, 362.51953f), glm::vec2(1e-7f, -3.4e38f), glm::vec2(719.99994f, 0.0f)}) {
        const RecordedEvent e{7, {Kind::Move, p}};
        const auto back = ParsePointerScript(Engine::FormatRecordedEvent(e), "line").events;
        // Stops the test here if the count is wrong, since the next check reads the first element.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], e) << Engine::FormatRecordedEvent(e);
        const Engine::RecordedStep step{7, p.x};
        const auto steps = ParsePointerScript(Engine::FormatRecordedStep(step), "line").steps;
        if (p.x >= 0) {
            EXPECT_EQ(steps, std::vector<Engine::RecordedStep>{step});
        }
    }
}

TEST(PointerScript, AFileThatCannotBeReadIsNamed) {
    TestSupport::TempFolder folder("pointer-script");
    EXPECT_THROW(
        {
            try {
                Engine::ReadPointerScript(folder / "none.txt");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find((folder / "none.txt").string()),
                          std::string::npos);
                // Thrown again so that the check around it sees the exception; swallowing it here
                // would count as no exception at all.
                throw;
            }
        },
        std::runtime_error);
}

// --- recording and playing back -----------------------------------------------------------

struct Seen {
    bool down, held, up;
    glm::vec2 position;
    bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{down " << s.down << ", held " << s.held << ", up " << s.up << ", at " << s.position.x
        << "," << s.position.y << "}";
}

// A run from frame 1 in a world of its own, with an input system as a shell has one (made
// first: making it resets the pointer state).
struct FreshRun {
    // The loop is built on the world, so the world has to be declared before it.
    Engine::World world;
    Engine::FrameLoop loop{world};
    Engine::InputSystem input;
    FreshRun() { loop.AddSystem(input); }
    // Runs frames; `before(f)` queues a platform's events before frame f and gives its length
    // (a window's frames take what they take), or none for the headless step.
    template <class F>
    std::vector<Seen> Frames(int frames, F&& before) {
        std::vector<Seen> seen;
        for (int f = 1; f <= frames; ++f) {
            // Events are queued here, before the frame runs, so they can take effect in it. Frames
            // count from 1, as in the script.
            const std::optional<float> step = before(f);
            loop.RunFrame(step ? *step : loop.HeadlessStep());
            // Read after the frame has run, so entry f - 1 is what frame f showed.
            seen.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                            Input::PointerPosition()});
        }
        return seen;
    }
};

TEST(PointerReplay, EachEventOpensItsOwnFrame) {
    FreshRun run;
    // Neither a seed nor steps, just three events. Frames 2 and 5 have none: in 2 the pointer is
    // still held at the old position, and in 5 the release is over.
    Engine::PointerReplay replay(Engine::PointerScript{
        std::nullopt,
        {},
        {{1, {Kind::Press, {5, 6}}}, {3, {Kind::Move, {7, 8}}}, {4, {Kind::Release, {7, 8}}}}});
    run.loop.AddSystem(replay);
    const std::vector<Seen> seen = run.Frames(5, [](int) -> std::optional<float> { return {}; });
    const std::vector<Seen> expected = {{true, true, false, {5, 6}},
                                        {false, true, false, {5, 6}},
                                        {false, true, false, {7, 8}},
                                        {false, false, true, {7, 8}},
                                        {false, false, false, {7, 8}}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(replay.Finished());
    // The replay is declared after the run and so is destroyed first; it leaves the loop while
    // both still exist.
    run.loop.RemoveSystem(replay);
}

TEST(PointerReplay, ARecordingPlayedBackShowsEveryFrameAsTheOriginalDid) {
    TestSupport::TempFolder folder("pointer-record");
    const auto file = folder / "taps.txt";
    // The original: taps and a drag queued as a platform would, several in one frame, in
    // frames of a window's uneven lengths.
    std::vector<Seen> original;
    std::vector<double> times;
    // One length for each of the ten frames; frame f uses entry f - 1.
    const float lengths[] = {1.0f / 60, 0.032f, 0.03f,  0.031f, 0.032f,
                             0.03f,     0.031f, 0.032f, 0.03f,  0.031f};
    const auto length = [&](int f) { return lengths[f - 1]; };
    {
        FreshRun run;
        Engine::PointerRecorder recorder(file, 99);
        run.loop.AddSystem(recorder);
        original = run.Frames(10, [&](int f) -> std::optional<float> {
            // Taken before the frame runs, so each entry is the game time reached by the frames
            // before it, and the first is the starting time.
            times.push_back(run.world.Clock().gameTime);
            if (f == 1) Input::QueueTap({10, 20});
            // Press and moves fall into one frame, so the recording holds a single press at the
            // last position, 32.25 42.5, and the place first touched is not kept.
            if (f == 4) {
                Input::Queue({Kind::Press, {30, 40}});
                Input::Queue({Kind::Move, {31, 41}});
                Input::Queue({Kind::Move, {32.25f, 42.5f}});
            }
            // The release ends the drag in frame 6, and the tap behind it then needs frames 7 and
            // 8. The ten frames leave enough room for the queue to drain.
            if (f == 6) {
                Input::Queue({Kind::Release, {33, 43}});
                Input::QueueTap({0.1f, 1279.9f});
            }
            return length(f);
        });
        run.loop.RemoveSystem(recorder);
        // press, release; the press that moved on; release; press, release
        EXPECT_EQ(recorder.Recorded(), 6u);
    }
    // Read after the block has ended, when the recorder is gone and has nothing more to write.
    const std::string text = TestSupport::ReadBytes(file);
    EXPECT_EQ(text.rfind("# ", 0), 0u) << text;
    // The length 1/60 appears with enough digits to read back as the same float. Frame 3 has a
    // step line but no event, so frames without pointer input are timed too.
    EXPECT_NE(text.find("\nseed 99\n1 step 0.016666668\n1 press 10 20\n2 step 0.032\n2 release "
                        "10 20\n3 step 0.03\n4 step 0.031\n4 press 32.25 42.5\n"),
              std::string::npos)
        << text;

    // Played back headless: the frames take the recorded steps through the loop.
    FreshRun again;
    Engine::PointerReplay replay(Engine::ReadPointerScript(file));
    EXPECT_EQ(replay.Script().seed, 99u);
    again.loop.AddSystem(replay);
    // The loop asks by frame number, and the replay answers with the step recorded for that frame.
    // This takes effect because the callback below returns no length, which makes each frame use
    // the headless step.
    again.loop.SetHeadlessStepSource([&](std::uint64_t f) { return replay.StepOf(f); });
    std::vector<double> playedTimes;
    EXPECT_EQ(again.Frames(10,
                           [&](int) -> std::optional<float> {
                               playedTimes.push_back(again.world.Clock().gameTime);
                               return std::nullopt;
                           }),
              original);
    // Exact equality of doubles is fair here: the same float steps added in the same order give
    // the same sums.
    EXPECT_EQ(playedTimes, times) << "every frame as long as the original's";
    // The source refers to the replay, which is destroyed before the loop, so it is cleared first.
    again.loop.SetHeadlessStepSource(nullptr);
    again.loop.RemoveSystem(replay);
}

}  // namespace
