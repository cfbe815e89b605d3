// The UI sample scene of the content, headless: it loads, and its widgets work together.
#include <gtest/gtest.h>

#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "support/UiFixture.h"

using namespace Engine;

namespace {

class UiSampleSceneTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        Content::SetRoot(TR_CONTENT_DIR);
        SceneLoader::Load(world, Content::PathOf("scenes/ui_sample.json"));
        Frame();
    }
    template <class T>
    T& Get(const char* path) {
        SceneObject* o = world.ActiveScene().Find(path);
        if (!o) throw std::runtime_error(std::string("no ") + path);
        T* c = o->GetComponent<T>();
        if (!c) throw std::runtime_error(std::string("nothing on ") + path);
        return *c;
    }
};

// Screen positions below are from the top-left corner, as the scene's layout is written.
glm::vec2 FromTop(float x, float y) {
    return {x, 1280.0f - y};
}

TEST_F(UiSampleSceneTest, TheButtonFlipsMusicAndTheTogglesFlipThemselves) {
    Toggle& music = Get<Toggle>("Canvas/MusicToggle");
    Toggle& sound = Get<Toggle>("Canvas/SoundToggle");
    ASSERT_TRUE(music.IsOn());
    ASSERT_FALSE(sound.IsOn());
    Tap(FromTop(190, 605));  // "Press me"
    EXPECT_FALSE(music.IsOn());
    Tap(FromTop(530, 605));  // "Disabled" does nothing
    EXPECT_FALSE(music.IsOn());
    Tap(FromTop(72, 725));   // Music's box
    Tap(FromTop(500, 725));  // Sound's label
    EXPECT_TRUE(music.IsOn());
    EXPECT_TRUE(sound.IsOn());
}

TEST_F(UiSampleSceneTest, TheStripScrollsAndSpringsBackFromItsEnds) {
    UiRect& content = *Get<ScrollRect>("Canvas/Strip").content;
    Drag(FromTop(600, 950), FromTop(100, 950), 10);
    EXPECT_LT(content.AnchoredPosition().x, -300.0f);
    Frames(60);
    Drag(FromTop(100, 950), FromTop(700, 950), 10);  // pull the start past the left edge
    Frames(60);
    EXPECT_NEAR(content.AnchoredPosition().x, 0.0f, 0.5f);
}

TEST_F(UiSampleSceneTest, TheParagraphIsCutToTheLinesThatFit) {
    TextLabel& paragraph = Get<TextLabel>("Canvas/Paragraph");
    EXPECT_EQ(paragraph.VisibleLineCount(), 4);
    EXPECT_GT(paragraph.LineCount(), 4);
}

}  // namespace
