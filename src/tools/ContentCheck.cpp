/*
 * Loads scenes one after another into a world, plays the first frames of each and gathers what is
 * wrong as findings. RunContentCheck drives it: CheckScene for each file, CheckUnused if no scenes
 * were named, then Print, whose result is the exit status. Findings come from the loader's
 * exception, from inspecting the scene staged and then running, and from the log lines captured
 * while it ran. Each scene also adds to _use, which is why CheckUnused has to follow the last one.
 */
#include "src/tools/ContentCheck.h"

#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "src/app/CommandLine.h"

namespace Game {
namespace {

// Keeps what the engine logs, whatever the game's switch, until destroyed.
class LogCapture {
public:
    // The sink holds a reference to the caller's vector, which must outlive the capture. The old
    // switch is read here, before the body turns logging on.
    explicit LogCapture(std::vector<Engine::LogLine>& lines)
        : _wasOn(Engine::Log::IsEnabled()),
          _previous(
              Engine::Log::SetSink([&lines](const Engine::LogLine& l) { lines.push_back(l); })) {
        Engine::Log::SetForceOn(true);
        Engine::Log::SetEnabled(true);
    }
    // Force-on ends as false rather than as it was found, so captures are made one after another,
    // not one inside another.
    ~LogCapture() {
        Engine::Log::SetSink(std::move(_previous));
        Engine::Log::SetForceOn(false);
        Engine::Log::SetEnabled(_wasOn);
    }
    // A copy would put the earlier sink and switch back a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    bool _wasOn;
    Engine::LogSink _previous;
};

// Without a component the result is empty even if a field is given, and Finding::Line then leaves
// that part out.
std::string Where(const Engine::Component* component, std::string_view field) {
    if (!component) return {};
    std::string where =
        fmt::format("object '{}', component {}", component->Owner().Path(), component->TypeName());
    if (!field.empty()) where += fmt::format(", field \"{}\"", field);
    return where;
}

// A content file by its path below the content folder, as scenes name it.
std::string Shown(const std::filesystem::path& file) {
    // A path that leaves the content folder starts with "..", and one with a different root name
    // comes out empty; both are shown as they were given.
    const std::filesystem::path below = file.lexically_relative(Engine::Content::Root());
    return below.empty() || *below.begin() == ".." ? file.string() : below.string();
}

// Goes by the parent folder alone; controllers and clips share one folder, so both are called
// animation files.
std::string UnusedKind(const std::filesystem::path& file) {
    const std::string folder = file.parent_path().filename().string();
    return folder == "templates" ? "template" : folder == "sounds" ? "sound" : "animation file";
}

}  // namespace

std::string Finding::Line() const {
    if (file.empty()) return message;
    return where.empty() ? fmt::format("{}: {}", file, message)
                         : fmt::format("{}: {}: {}", file, where, message);
}

ContentCheck::ContentCheck(Engine::World& world, Engine::FrameLoop& loop)
    : _world(world), _loop(loop) {}

void ContentCheck::Add(Severity severity, const std::string& file, std::string where,
                       std::string message) {
    _findings.push_back({severity, file, std::move(where), std::move(message)});
}

void ContentCheck::CheckScene(const std::filesystem::path& scene) {
    ++_scenes;
    // Done before the load, so that what a scene names still counts as used when the scene fails
    // to load.
    _use.AddScene(scene);
    const std::string file = Shown(scene);
    const FindingSink sink = [&](Severity severity, const Engine::Component* component,
                                 std::string_view field, std::string message) {
        Add(severity, file, Where(component, field), std::move(message));
    };
    // What the last scene left to survive loads would stand in for this scene's own.
    const std::vector<Engine::Transform*> kept = _world.PersistentScene().Roots();
    // The roots are held in a list of their own, so destroying them does not disturb the loop.
    for (Engine::Transform* root : kept) _world.DestroyImmediate(root->Owner());

    std::vector<Engine::LogLine> lines;
    std::unique_ptr<Engine::Scene> staged;
    {
        // The loader's own warnings are the components' checks, which InspectStaged makes.
        LogCapture ignored(lines);
        try {
            staged = Engine::SceneLoader::Stage(_world, scene);
        } catch (const Engine::SceneLoadError& e) {
            // Add is bypassed to leave the file empty, as the message names it. On return the
            // capture's destructor puts the log back.
            _findings.push_back({Severity::Error, "", "", e.what()});
            return;
        }
    }
    // Drops what the loader logged; only lines from the activation onwards become findings below.
    lines.clear();
    InspectStaged(*staged, sink);
    {
        // Starts before the activation, so that what components log as the scene comes up is kept
        // too.
        LogCapture capture(lines);
        _world.ActivateScene(std::move(staged));
        for (long frame = 0; frame < FirstFrames; ++frame) _loop.RunFrame(_loop.HeadlessStep());
        InspectRunning(_world.ActiveScene(), sink);  // the scene may have switched to another
    }
    for (const Engine::LogLine& line : lines) {
        // Levels other than Info and Error become warnings. All of them are filed under the scene
        // this call loaded, even if the game has since switched to another.
        if (line.level == Engine::LogLevel::Info) continue;
        Add(line.level == Engine::LogLevel::Error ? Severity::Error : Severity::Warning, file,
            line.context.empty() ? "at run time" : fmt::format("at run time, '{}'", line.context),
            line.message);
    }
}

// "Unused" means unused by the scenes checked so far. After a chosen few, files that belong to the
// others would be listed, so RunContentCheck skips this when scenes are named.
void ContentCheck::CheckUnused() {
    for (const std::filesystem::path& file : UnusedContent(_use))
        Add(Severity::Warning, Shown(file), "", "no scene uses this " + UnusedKind(file));
}

int ContentCheck::Print(std::FILE* out) const {
    // Indexed by the value of Severity, so Error has to be 0 and Warning 1 for the summary to be
    // right.
    int counts[2] = {0, 0};
    for (const Severity severity : {Severity::Error, Severity::Warning}) {
        for (const Finding& f : _findings) {
            if (f.severity != severity) continue;
            // The count is still 0 at the first finding of a kind, which prints the heading once;
            // a kind without findings gets none.
            if (counts[static_cast<int>(severity)]++ == 0)
                std::fprintf(out, "%s:\n", severity == Severity::Error ? "errors" : "warnings");
            std::fprintf(out, "  %s\n", f.Line().c_str());
        }
    }
    std::fprintf(out, "checked %d scene%s: %d error%s, %d warning%s\n", _scenes,
                 _scenes == 1 ? "" : "s", counts[0], counts[0] == 1 ? "" : "s", counts[1],
                 counts[1] == 1 ? "" : "s");
    // Warnings alone leave the status at Success.
    return static_cast<int>(counts[0] ? ExitStatus::BadScene : ExitStatus::Success);
}

std::vector<std::filesystem::path> ContentScenes() {
    std::set<std::filesystem::path> all;  // in name order
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry :
         std::filesystem::directory_iterator(Engine::Content::PathOf("scenes"), error))
        if (entry.path().extension() == ".json" && entry.is_regular_file(error))
            all.insert(entry.path());
    return {all.begin(), all.end()};
}

int RunContentCheck(Engine::World& world, Engine::FrameLoop& loop,
                    const std::vector<std::string>& scenes) {
    std::vector<std::filesystem::path> files;
    for (const std::string& scene : scenes) files.push_back(Engine::Content::PathOf(scene));
    if (scenes.empty()) files = ContentScenes();
    ContentCheck check(world, loop);
    for (const std::filesystem::path& file : files) check.CheckScene(file);
    if (scenes.empty()) check.CheckUnused();
    return check.Print(stdout);
}

}  // namespace Game
