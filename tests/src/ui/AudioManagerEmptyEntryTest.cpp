// Effects by number on a list entry the scene left empty (the loader allows a null clip).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "src/ui/AudioManager.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::AudioManager;

namespace {

class AudioManagerEmptyEntryTest : public TestSupport::WorldFixture {};

TEST_F(AudioManagerEmptyEntryTest, AnEmptyEntryIsAnArgumentErrorAndPlaysNothing) {
    SceneObject& o = Make("Audio");
    // Activation runs the creation hook, so the object stays inactive until SEList is filled, and
    // the hook finds the fields already set.
    o.SetActive(false);
    auto& m = o.AddComponent<AudioManager>();
    m.SEList = {nullptr,
                std::make_shared<AudioClip>("cheer", 8000, 1, std::vector<std::int16_t>(800, 100))};
    o.SetActive(true);
    // Counted after activation, because creation already adds the music source; a later difference
    // is then down to the effects.
    const std::size_t sources = o.GetComponents<AudioSource>().size();

    try {
        m.PlaySE(0, 1.0f);  // once a null dereference
        FAIL() << "no error";
    } catch (const Game::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "SEList entry 0 holds no clip");
        EXPECT_EQ(e.ParamName(), "no");
    }
    EXPECT_EQ(o.GetComponents<AudioSource>().size(), sources) << "no source was made";
    // With two entries, 2 is the first index past the end: a number outside the list raises
    // out_of_range, while an empty entry inside it raises ArgumentError.
    EXPECT_THROW(m.PlaySE(2, 1.0f), std::out_of_range);
    EXPECT_THROW(m.PlaySE(-1, 1.0f), std::out_of_range);
    EXPECT_NO_THROW(m.PlaySE(1, 1.0f));
    EXPECT_EQ(o.GetComponents<AudioSource>().size(), sources + 1);
}

}  // namespace
