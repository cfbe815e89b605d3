#include "src/tools/SceneWatcher.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/Time.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "src/tools/ContentUse.h"

namespace Game {
namespace {

constexpr int OverlaySortingOrder = 32'000;  // above any canvas of the content
constexpr float OverlayMargin = 16.0f;       // UI units around the message

}  // namespace

SceneWatcher::SceneWatcher(Engine::World& world, Engine::FrameLoop& loop,
                           std::filesystem::path scene)
    : _world(world), _loop(loop), _scene(std::move(scene)) {
    _stamps = Stamps();
    _loop.AddSystem(*this);
}

SceneWatcher::~SceneWatcher() {
    _loop.RemoveSystem(*this);
}

SceneWatcher::Stamp SceneWatcher::StampOf(const std::filesystem::path& file) {
    std::error_code error;  // a missing file has no time and no size: its making is a change
    Stamp s{file, std::filesystem::last_write_time(file, error), 0};
    s.size = std::filesystem::file_size(file, error);
    return s;
}

std::vector<SceneWatcher::Stamp> SceneWatcher::Stamps() const {
    ContentUse use;
    use.AddScene(_scene);
    std::vector<Stamp> stamps;
    for (const std::filesystem::path& file : use.Files(_scene)) stamps.push_back(StampOf(file));
    return stamps;
}

void SceneWatcher::AfterLateUpdate() {
    const double now = Engine::Time::UnscaledTime();
    if (now < _nextPoll) return;
    _nextPoll = now + PollSeconds;
    // Only the files' times and sizes at each poll: what they name is read after a change.
    const bool changed = std::any_of(_stamps.begin(), _stamps.end(), [](const Stamp& s) {
        const Stamp now = StampOf(s.file);
        return now.time != s.time || now.size != s.size;
    });
    if (!changed) return;
    _stamps = Stamps();  // the change may name other templates or animations
    Reload();
}

void SceneWatcher::Reload() {
    Engine::AnimationLibrary::Clear();  // clips and controllers are read again as they load
    try {
        _world.ActivateSceneAtFrameEnd(Engine::SceneLoader::Stage(_world, _scene));
    } catch (const Engine::SceneLoadError& e) {
        ShowFailure(e.what());
        return;
    }
    _failure.clear();
    if (Engine::SceneObject* overlay = _overlay.TryGet()) overlay->SetActive(false);
}

void SceneWatcher::ShowFailure(const std::string& message) {
    if (message != _failure) std::fprintf(stderr, "%s; the running scene stays\n", message.c_str());
    _failure = message;
    if (!_overlay) {
        Engine::SceneObject& root = _world.CreateObject("WatchOverlay");
        root.AddComponent<Engine::Canvas>().SetSortingOrder(OverlaySortingOrder);
        Engine::SceneObject& panel = _world.CreateObject("Panel", &root);
        Engine::UiRect& area = panel.AddComponent<Engine::UiRect>();
        area.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        area.SetPivot({0.5f, 1.0f});
        area.SetSizeDelta({0.0f, 0.0f});  // the message's height, once it is known
        area.SetAnchoredPosition({0.0f, 0.0f});
        panel.AddComponent<Engine::UiImage>().color = Engine::Color(0.45f, 0.05f, 0.05f);
        Engine::SceneObject& text = _world.CreateObject("Message", &panel);
        Engine::UiRect& inside = text.AddComponent<Engine::UiRect>();
        inside.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        inside.SetSizeDelta({-2.0f * OverlayMargin, -2.0f * OverlayMargin});
        Engine::TextLabel& label = text.AddComponent<Engine::TextLabel>();
        label.SetFontSize(22);
        label.SetRichText(false);  // the message is the loader's, shown as it is
        label.SetVerticalOverflow(Engine::VerticalOverflow::Overflow);  // measured whole
        label.color = Engine::Color::White();
        _world.KeepAcrossLoads(root);  // a reload that fails again finds it
        _overlay = &root;
        _panel = &area;
        _message = &label;
    }
    if (Engine::TextLabel* label = _message.TryGet()) {
        label->SetText(message);
        if (Engine::UiRect* panel = _panel.TryGet())
            panel->SetSizeDelta({0.0f, label->PreferredSize().y + 2.0f * OverlayMargin});
    }
    if (Engine::SceneObject* overlay = _overlay.TryGet()) overlay->SetActive(true);
}

std::unique_ptr<SceneWatcher> WatchScene(const CommandLine& options, Engine::World& world,
                                         Engine::FrameLoop& loop) {
    if (!options.watch) return nullptr;
    return std::make_unique<SceneWatcher>(world, loop, Engine::Content::PathOf(options.scene));
}

}  // namespace Game
