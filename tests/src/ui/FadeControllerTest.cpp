#include <gtest/gtest.h>

#include "src/ui/FadeController.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::FadeController;

namespace {

class FadeControllerTest : public TestSupport::WorldFixture {
protected:
    FadeControllerTest() {
        SceneObject& o = Make("Fade");
        image = &o.AddComponent<UiImage>();
        fade = &o.AddComponent<FadeController>();
    }
    float Alpha() const { return image->color.a; }
    // Frames until the busy flag drops (at most `limit`).
    int FramesUntilIdle(int limit = 200, float seconds = Step) {
        for (int n = 1; n <= limit; ++n) {
            Frame(seconds);
            if (!fade->GetFadeFlg()) return n;
        }
        return -1;
    }
    UiImage* image;
    FadeController* fade;
};

TEST_F(FadeControllerTest, StartsBlackAndIdle) {
    Frame();
    EXPECT_EQ(image->color, Color(0, 0, 0, 1));
    EXPECT_FALSE(fade->GetFadeFlg());
}

TEST_F(FadeControllerTest, AFadeInPausesThenUncoversAndLetsTapsThrough) {
    Frame();
    fade->SetFadeInFlg();
    Frame();  // the request is taken up here: the 0.5 s pause starts
    EXPECT_TRUE(fade->GetFadeFlg());
    // 15 frames of pause, one more frame, then 15 frames of fading at 2 per second.
    EXPECT_EQ(FramesUntilIdle(), 31);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(image->catchTaps);
}

TEST_F(FadeControllerTest, AFadeOutCoversAndCatchesTaps) {
    image->color.a = 0.0f;
    image->catchTaps = false;
    fade->SetFadeOutFlg();
    Frame();
    EXPECT_TRUE(image->catchTaps) << "at once";
    EXPECT_EQ(FramesUntilIdle(), 15);  // 0.5 s after its first frame
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(image->catchTaps);
}

TEST_F(FadeControllerTest, TheLaterOfTwoRequestsInOneFrameWins) {
    image->color.a = 0.0f;
    fade->SetFadeInFlg();
    fade->SetFadeOutFlg();
    Frame();
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(FadeControllerTest, AFadeOutStartsFromTheCurrentOpacity) {
    image->color.a = 0.5f;
    fade->SetFadeOutFlg();
    Frame();
    EXPECT_EQ(FramesUntilIdle(), 8) << "0.25 s at 30 frames a second, rounded up";
}

TEST_F(FadeControllerTest, ALongFrameClampsAndEndsTheFade) {
    image->color.a = 0.5f;
    fade->SetFadeOutFlg();
    Frame();
    Frame(0.3f);  // capped to the maximum frame time, still 2 * 0.3 > 0.5
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(fade->GetFadeFlg());
}

TEST_F(FadeControllerTest, AFadeInWhileClearKeepsTheFlagThroughThePause) {
    image->color.a = 0.0f;
    fade->SetFadeInFlg();
    Frame();
    EXPECT_EQ(FramesUntilIdle(), 16) << "the pause and one more frame";
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(image->catchTaps);
}

// The race's sequence: a fade-out, and 0.5 s later a fade-in. The fade-out's last frames fall
// in the fade-in's pause; the busy flag must stay up until the fade-in has finished.
TEST_F(FadeControllerTest, TheBusyFlagStaysUpWhileAnyFadeRuns) {
    image->color.a = 0.0f;
    fade->SetFadeOutFlg();
    Frame();
    Frames(10);  // the fade-out is still running
    fade->SetFadeInFlg();
    int dropped = -1;
    for (int n = 1; n <= 100 && dropped < 0; ++n) {
        Frame();
        if (!fade->GetFadeFlg()) dropped = n;
    }
    EXPECT_FLOAT_EQ(Alpha(), 0.0f)
        << "the flag dropped only once the screen was clear (frame " << dropped << ")";
    EXPECT_FALSE(image->catchTaps);
}

TEST_F(FadeControllerTest, TheSameRequestTwiceRunsTwoTasksAtTwiceTheRate) {
    image->color.a = 0.0f;
    fade->SetFadeOutFlg();
    Frame();
    fade->SetFadeOutFlg();
    Frame();
    Frame();
    EXPECT_NEAR(Alpha(), 3 * 2.0f * Step, 1e-5f) << "one step of the first, then two of both";
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(fade->GetFadeFlg());
}

TEST_F(FadeControllerTest, ADeactivatedFadeIsNotBusy) {
    fade->SetFadeInFlg();
    Frame();
    fade->Owner().SetActive(false);
    EXPECT_FALSE(fade->GetFadeFlg()) << "its stopped task no longer counts";
}

}  // namespace
