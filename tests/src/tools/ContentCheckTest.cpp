// The content check: each small scene of fixtures/check shows one fault, which the check
// reports with its file, object, component and field; a clean scene and every shipped scene
// report no error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Content.h"
#include "src/tools/ContentCheck.h"
#include "support/RaceFixture.h"

namespace {

// Check puts "scenes/" and a case's scene name under this folder, while the templates, clips and
// sounds of the unused-content test are looked up beside them.
const std::string Fixtures = std::string(TR_FIXTURES_DIR) + "/check";

class ContentCheckTest : public TestSupport::RaceFixture {
protected:
    // The base fixture has already pointed the content root at the build's own content, so this
    // has to come after it. EveryShippedSceneChecksWithoutAnError moves the root once more.
    ContentCheckTest() { Engine::Content::SetRoot(Fixtures); }

    // Every call makes a new ContentCheck, so the findings of one scene never mix with those of
    // another. They are returned by value because the check is gone when the call ends.
    std::vector<Game::Finding> Check(const std::string& scene) {
        Game::ContentCheck check(world, loop);
        check.CheckScene(Engine::Content::PathOf("scenes/" + scene));
        return check.Findings();
    }
    // One line for each finding, with its severity in front. No findings give an empty string, so
    // a test can compare with "" and a failure prints whatever was found.
    static std::string Lines(const std::vector<Game::Finding>& findings) {
        std::string all;
        for (const Game::Finding& f : findings)
            all +=
                (f.severity == Game::Severity::Error ? "error: " : "warning: ") + f.Line() + "\n";
        return all;
    }
};

// One fixture scene and the finding it must produce. The two texts are searched for as substrings,
// so the wording around them may change without breaking the case.
struct Case {
    const char* scene;
    Game::Severity severity;
    const char* where;  // the finding's object, component and field
    const char* what;   // a part of its message
};

// The severity is part of the match: a text that is too wide must be a warning, and an error with
// the same words would fail the case.
const Case Cases[] = {
    {"unset_link.json", Game::Severity::Error,
     "object 'Canvas/Name', component Game.FollowingPlayerNameController, field "
     "\"ctlCharacterMove\"",
     "not set"},
    {"unset_list_item.json", Game::Severity::Error,
     "object 'Watcher', component Game.HideWhileActive, field \"objHiddenList\"",
     "item 1 is not set"},
    {"unknown_operation.json", Game::Severity::Error,
     "object 'Canvas/Play', component Engine.Button", "no operation \"Jump\""},
    {"missing_sound.json", Game::Severity::Error,
     "object 'Audio', component Game.AudioManager, field \"BGMList\"", "nowhere"},
    {"runtime_error.json", Game::Severity::Error, "at run time, 'Watcher'",
     "Game.HideWhileActive.objWatched"},
    {"broken_sound.json", Game::Severity::Error,
     "object 'Audio', component Game.AudioManager, field \"SEList[1]\"", "cannot be played"},
    {"unknown_effect.json", Game::Severity::Error,
     "object 'Canvas/Go', component Game.ButtonPress, field \"seName\"", "\"boom\""},
    {"wide_text.json", Game::Severity::Warning,
     "object 'Canvas/Label', component Engine.TextLabel, field \"text\"", "wide"},
    {"tall_text.json", Game::Severity::Warning,
     "object 'Canvas/Label', component Engine.TextLabel, field \"text\"", "tall"},
    {"off_canvas.json", Game::Severity::Warning, "object 'Canvas/Lost', component Engine.UiImage",
     "off the canvas"},
    {"unsolvable.json", Game::Severity::Error, "object 'Puzzle', component Game.RopeGameController",
     "can never be solved"},
    {"piece_outside.json", Game::Severity::Error,
     "object 'Puzzle', component Game.RopeGameController", "slot 'Puzzle/Cube3' stands outside"},
};

TEST_F(ContentCheckTest, EachFixtureReportsItsFaultWithFileAndPath) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.scene);
        const std::vector<Game::Finding> findings = Check(c.scene);
        bool found = false;
        for (const Game::Finding& f : findings) {
            const std::string line = f.Line();
            // One single finding has to match the severity, the file, the place and the message
            // together; parts spread over several findings do not count. Further findings in the
            // same scene are allowed.
            found = found || (f.severity == c.severity && line.find(c.scene) != std::string::npos &&
                              line.find(c.where) != std::string::npos &&
                              line.find(c.what) != std::string::npos);
        }
        EXPECT_TRUE(found) << Lines(findings);
    }
}

TEST_F(ContentCheckTest, ACleanSceneHasNoFinding) {
    EXPECT_EQ(Lines(Check("clean.json")), "");
}

TEST_F(ContentCheckTest, ErrorsExitWithTwoAndWarningsAlonePass) {
    Game::ContentCheck warned(world, loop);
    warned.CheckScene(Engine::Content::PathOf("scenes/wide_text.json"));
    // Print writes its report to a temporary file, which keeps it out of the test's output; fclose
    // removes that file.
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(warned.Print(sink), 0);
    // A second check, so that the 2 comes from unset_link.json alone and the 0 above from a scene
    // with just a warning.
    Game::ContentCheck failed(world, loop);
    failed.CheckScene(Engine::Content::PathOf("scenes/unset_link.json"));
    EXPECT_EQ(failed.Print(sink), 2);
    std::fclose(sink);
}

TEST_F(ContentCheckTest, TemplatesClipsAndSoundsThatNoSceneUsesAreListed) {
    Game::ContentCheck check(world, loop);
    check.CheckScene(Engine::Content::PathOf("scenes/uses_template.json"));
    // Runs after the scene has been checked. uses_template.json is the only scene given to this
    // check, and what it uses must stay off the list.
    check.CheckUnused();
    const std::string lines = Lines(check.Findings());
    EXPECT_NE(lines.find("templates/unused.json: no scene uses this template"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("anim/unused.clip.json: no scene uses this animation file"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("sounds/broken.wav: no scene uses this sound"), std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("templates/used.json"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("sounds/tick.wav"), std::string::npos) << lines;
}

// Warnings may stand (the UI sample shows a label that cuts its text off on purpose).
TEST_F(ContentCheckTest, EveryShippedSceneChecksWithoutAnError) {
    // Has to come before ContentScenes, which would otherwise list the fixture scenes.
    Engine::Content::SetRoot(TR_CONTENT_DIR);
    Game::ContentCheck check(world, loop);
    const std::vector<std::filesystem::path> scenes = Game::ContentScenes();
    // Without a minimum, an empty list would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GE(scenes.size(), 5u);
    for (const std::filesystem::path& scene : scenes) check.CheckScene(scene);
    check.CheckUnused();
    std::vector<Game::Finding> errors;
    for (const Game::Finding& f : check.Findings())
        if (f.severity == Game::Severity::Error) errors.push_back(f);
    EXPECT_EQ(Lines(errors), "");
}

}  // namespace
