// tangle-race --check: loads scenes headless, runs their first frames and tells the content's
// author what is wrong, one line per finding naming the file, the object, the component and
// the field. Errors are faults a player meets (a link a component needs, a sound that cannot
// play, a puzzle that can never be solved); warnings are what looks wrong but plays (a text
// larger than its label, UI off the canvas, a template no scene uses).
//
//     Game::ContentCheck check(world, loop);        // after the engine's modules are in the loop
//     for (const auto& scene : scenes) check.CheckScene(scene);
//     check.CheckUnused();                          // over every scene checked
//     return check.Print(stdout);                   // 0, or 2 with an error
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "src/tools/ContentUse.h"
#include "src/tools/SceneChecks.h"

namespace Engine {
class FrameLoop;
class World;
}  // namespace Engine

namespace Game {

struct Finding {
    Severity severity = Severity::Error;
    std::string file;   // the scene (or the unused file); empty when the message names it
    std::string where;  // "object 'A/B', component Game.T, field \"f\"", or empty
    std::string message;

    std::string Line() const;  // "FILE: WHERE: MESSAGE"
};

class ContentCheck {
public:
    static constexpr long FirstFrames = 120;  // two seconds of the headless step

    ContentCheck(Engine::World& world, Engine::FrameLoop& loop);

    // Loads `scene` (replacing the world's scenes and what survives loads), runs its first
    // frames and notes what it finds, with the errors and warnings logged meanwhile. A scene
    // that does not load gives the loader's message as its one finding.
    void CheckScene(const std::filesystem::path& scene);
    // Templates, animator controllers and clips of the content folder that none of the
    // checked scenes uses (warnings).
    void CheckUnused();

    const std::vector<Finding>& Findings() const { return _findings; }
    // The errors, then the warnings, then a summary line. Returns the exit status: 0, or
    // 2 when there is an error.
    int Print(std::FILE* out) const;

private:
    void Add(Severity severity, const std::string& file, std::string where, std::string message);

    Engine::World& _world;
    Engine::FrameLoop& _loop;
    std::vector<Finding> _findings;
    ContentUse _use;
    int _scenes = 0;
};

// Every scene of content/scenes, in name order.
std::vector<std::filesystem::path> ContentScenes();

// main's --check: the given scenes (relative to the content folder, or absolute), else every
// scene of content/scenes. Returns the exit status.
int RunContentCheck(Engine::World& world, Engine::FrameLoop& loop,
                    const std::vector<std::string>& scenes);

}  // namespace Game
