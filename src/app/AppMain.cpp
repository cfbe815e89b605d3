/*
 * Boots the game in two stages, both tied to the engine by Register. Start finishes its own calls
 * first and leaves the waiting to a task, so IsInitialized turns true only after KpiManager's Boot
 * completes.
 */
#include "src/app/AppMain.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"

namespace Game {

void AppMain::OnBeforeSceneLoad() {
    Engine::Log::SetEnabled(false);
}

void AppMain::Start() {
    Fwk::Core::ScreenManager::Instance()->Boot();
    Fwk::Core::GameSettings::SetupEnvironment();
    StartTask(Initialize());
}

Engine::Task AppMain::Initialize() {
    co_await Kpi::KpiManager::Instance()->Boot();
    // Static, so it outlives this component until ResetForTests clears it.
    _isInitialized = true;
    Engine::Log::Info("AppMain Initialized");
}

// --- registration --------------------------------------------------------------------------------

void AppMain::Register(Engine::TypeRegistry& r) {
    r.Register<AppMain>("Game.AppMain");
    Engine::World::AddBeforeFirstSceneLoad(&AppMain::OnBeforeSceneLoad);
}

}  // namespace Game
