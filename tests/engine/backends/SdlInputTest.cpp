// SDL's events, made up and put on SDL's queue, reach behaviours as the engine's pointer
// state: pressed for exactly one frame, at the right screen pixel. Uses SDL's off-screen
// video driver, so it needs no X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlSyntheticEvents.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "support/WorldFixture.h"

namespace {

using namespace Engine;
namespace Synthetic = Engine::SdlSyntheticEvents;

struct FrameRecord {
    bool down, held, up;
    glm::vec2 position;
};

// What a behaviour's per-frame hook sees.
class PointerWatcher : public Behaviour {
public:
    std::vector<FrameRecord> frames;

protected:
    void Update() override {
        frames.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                          Input::PointerPosition()});
    }
};

// Each test gets a window, a Display of its size and an event pump registered with the loop, made
// in that order because the pump uses the other two. Synthetic events wait on SDL's queue until a
// frame runs, and the watcher then records what its Update saw; frames[0] belongs to the first
// frame run.
class SdlPointer : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Copied right away, since the setenv below may invalidate the pointer that getenv
        // returned.
        if (driver) _savedDriver = driver;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window =
                std::make_unique<SdlWindow>(SdlWindowOptions{{360, 640}, "pointer test", false});
        } catch (const std::exception& e) {
            // Skipping leaves SetUp here, but TearDown still runs, with no display or pump made.
            GTEST_SKIP() << "no SDL window here: " << e.what();
        }
        display = std::make_unique<Display>(window->DrawableSize());
        pump = std::make_unique<SdlEventPump>(*display, [this] {
            return SdlEventPump::WindowMetrics{window->PointSize(), window->DrawableSize()};
        });
        loop.AddSystem(*pump);
        watcher = &Make("Watcher").AddComponent<PointerWatcher>();
    }
    void TearDown() override {
        // The loop was given a reference to a pump that the fixture owns, so it has to let go
        // first. The rest is destroyed in reverse order of creation, as the pump was built on the
        // display and on a callback that reads the window.
        if (pump) loop.RemoveSystem(*pump);
        pump.reset();
        display.reset();
        window.reset();
        if (_savedDriver)
            ::setenv("SDL_VIDEODRIVER", _savedDriver->c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
    }
    std::uint32_t Id() const { return window->Id(); }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Display> display;
    std::unique_ptr<SdlEventPump> pump;
    PointerWatcher* watcher = nullptr;

private:
    // Empty when the variable was not set, which differs from being set to an empty string, so
    // TearDown knows whether to restore or remove it.
    std::optional<std::string> _savedDriver;
};

TEST_F(SdlPointer, MouseClickIsPressedForExactlyOneFrame) {
    Frame();  // the first frame: the watcher starts
    ASSERT_TRUE(Synthetic::MouseButton(Id(), true, {90, 160}));
    Frame();
    // No event is queued for this frame: it must report held without a second down.
    Frame();
    ASSERT_TRUE(Synthetic::MouseButton(Id(), false, {90, 160}));
    Frame();
    Frame();

    const auto& f = watcher->frames;
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[1].down && f[1].held);
    EXPECT_EQ(f[1].position, glm::vec2(90, 480));  // y counted from the bottom
    EXPECT_FALSE(f[2].down);
    EXPECT_TRUE(f[2].held);
    EXPECT_TRUE(f[3].up && !f[3].held);
    EXPECT_FALSE(f[4].up || f[4].down || f[4].held);
}

TEST_F(SdlPointer, ClickWithinOneFrameStillShowsAPressThenARelease) {
    Frame();
    Synthetic::MouseMotion(Id(), {10, 10});
    // The press carries its own position, which wins over the motion queued before it: (20, 640 -
    // 30) = (20, 610).
    Synthetic::MouseButton(Id(), true, {20, 30});
    Synthetic::MouseButton(Id(), false, {20, 30});
    Frames(3);
    const auto& f = watcher->frames;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(f[1].down);
    EXPECT_EQ(f[1].position, glm::vec2(20, 610));
    // Queued together with the press, the release is reported one frame later.
    EXPECT_TRUE(f[2].up);
    EXPECT_FALSE(f[3].down || f[3].up || f[3].held);
}

TEST_F(SdlPointer, PositionsAreInRenderingResolutionPixels) {
    // Half the window's 360 x 640 in each direction, so a press at (90, 160) becomes (90 / 2, (640
    // - 160) / 2) = (45, 240).
    display->SetRenderingResolution({180, 320}, true);
    Frame();
    Synthetic::MouseButton(Id(), true, {90, 160});
    Frame();
    EXPECT_EQ(watcher->frames.back().position, glm::vec2(45, 240));
}

TEST_F(SdlPointer, FirstFingerDrivesThePointerOthersAreIgnored) {
    Frame();
    // Finger positions are fractions of the window with y from the top: (0.25 * 360, (1 - 0.75) *
    // 640) = (90, 160).
    Synthetic::Finger(7, Synthetic::FingerPhase::Down, {0.25f, 0.75f});
    Frame();
    Synthetic::Finger(8, Synthetic::FingerPhase::Down, {0.9f, 0.9f});
    // Lifting the second finger must not end the press that the first still holds.
    Synthetic::Finger(8, Synthetic::FingerPhase::Up, {0.9f, 0.9f});
    Synthetic::Finger(7, Synthetic::FingerPhase::Motion, {0.5f, 0.5f});
    Frame();
    Synthetic::Finger(7, Synthetic::FingerPhase::Up, {0.5f, 0.5f});
    Frame();
    const auto& f = watcher->frames;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(f[1].down);
    EXPECT_EQ(f[1].position, glm::vec2(90, 160));
    EXPECT_TRUE(f[2].held && !f[2].down && !f[2].up);
    EXPECT_EQ(f[2].position, glm::vec2(180, 320));
    EXPECT_TRUE(f[3].up);
}

TEST_F(SdlPointer, CloseButtonAndEscapeAskToQuit) {
    Synthetic::CloseRequest();
    Frame();
    EXPECT_TRUE(Application::IsQuitRequested());
    // Otherwise the request left by the close button would satisfy the second check by itself.
    Application::ClearQuitRequest();
    Synthetic::EscapeKey();
    Frame();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
