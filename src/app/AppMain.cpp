/*
 * Start records the screen before applying settings because the resolution is computed from the
 * recorded size. Initialize then runs as a task and raises the flag after KpiManager's Boot
 * finishes.
 */
#include "src/app/AppMain.h"

#include "engine/core/Log.h"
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
    _isInitialized = true;
    Engine::Log::Info("AppMain Initialized");
}

}  // namespace Game
