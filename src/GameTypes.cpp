#include "src/GameTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/app/StartupScreen.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tangle/AutoDisableController.h"
#include "src/tangle/BoardColumnController.h"
#include "src/ui/AudioManager.h"
#include "src/ui/FadeController.h"

namespace Game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    r.Register<AppMain>("Game.AppMain");
    r.Register<Fwk::Core::GameSettings>("Fwk.Core.GameSettings");
    r.Register<Fwk::Core::ScreenManager>("Fwk.Core.ScreenManager")
        .Field("convertRate", &Fwk::Core::ScreenManager::convertRate)
        .Field("refLength", &Fwk::Core::ScreenManager::refLength);
    r.Register<Kpi::KpiManager>("Kpi.KpiManager");
    Engine::World::AddBeforeFirstSceneLoad(&AppMain::OnBeforeSceneLoad);
    r.Register<GameData>("Game.GameData");
    r.Register<AudioManager>("Game.AudioManager")
        .Field("BGMList", &AudioManager::BGMList)
        .Field("SEList", &AudioManager::SEList)
        .Field("MaxSE", &AudioManager::MaxSE);
    r.Register<FadeController>("Game.FadeController")
        .Field("fadeImage", &FadeController::fadeImage);
    r.Register<StartupScreen>("Game.StartupScreen")
        .Field("ctlFade", &StartupScreen::ctlFade)
        .Field("ctlMoney", &StartupScreen::ctlMoney)
        .Field("txtMoney", &StartupScreen::txtMoney);
    r.Register<MoneyController>("Game.MoneyController").Field("money", &MoneyController::money);
    r.Register<AutoDisableController>("Game.AutoDisableController")
        .Field("isDisableAnimator", &AutoDisableController::isDisableAnimator);
    r.Register<BoardColumnController>("Game.BoardColumnController")
        .Field("animatorBoardOpen", &BoardColumnController::animatorBoardOpen);
}

}  // namespace Game
