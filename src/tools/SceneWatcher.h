// tangle-race --watch: reloads the running scene when one of its files (the scene, the
// templates it instances, the animator controllers and clips it names) changes on disk.
// The new scene replaces the old one at the end of the frame that saw the change; what
// survives scene loads stays, and with the preference store, the balance. A file that does
// not load keeps the running scene: the loader's message goes to standard error and onto a
// small overlay at the top of the screen until a change loads again.
//
//     auto watcher = Game::WatchScene(options, world, loop);  // none without --watch
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "engine/loop/FrameLoop.h"
#include "src/app/CommandLine.h"

namespace Engine {
class SceneObject;
class TextLabel;
class UiRect;
class World;
}  // namespace Engine

namespace Game {

class SceneWatcher : private Engine::FrameSystem {
public:
    static constexpr double PollSeconds = 0.25;  // of unscaled game time between looks

    // Watches `scene`, the file the world's scene was loaded from.
    SceneWatcher(Engine::World& world, Engine::FrameLoop& loop, std::filesystem::path scene);
    ~SceneWatcher() override;
    SceneWatcher(const SceneWatcher&) = delete;
    SceneWatcher& operator=(const SceneWatcher&) = delete;

    // The loader's message while the files on disk do not load, else empty.
    const std::string& Failure() const { return _failure; }

private:
    struct Stamp {
        std::filesystem::path file;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
    };

    void AfterLateUpdate() override;
    static Stamp StampOf(const std::filesystem::path& file);
    std::vector<Stamp> Stamps() const;  // of the files the scene names now
    void Reload();
    void ShowFailure(const std::string& message);

    Engine::World& _world;
    Engine::FrameLoop& _loop;
    std::filesystem::path _scene;
    std::vector<Stamp> _stamps;
    double _nextPoll = 0.0;
    std::string _failure;
    Engine::Link<Engine::SceneObject> _overlay;
    Engine::Link<Engine::UiRect> _panel;
    Engine::Link<Engine::TextLabel> _message;
};

// A watcher of the command line's scene with --watch, else none.
std::unique_ptr<SceneWatcher> WatchScene(const CommandLine& options, Engine::World& world,
                                         Engine::FrameLoop& loop);

}  // namespace Game
