#include "src/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/FollowingController.h"
#include "src/game/FollowingPlayerNameController.h"
#include "src/game/GameData.h"
#include "src/game/GameMainController.h"
#include "src/game/MoneyController.h"
#include "src/tangle/AutoDisableController.h"
#include "src/tangle/BoardColumnController.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleFeedback.h"
#include "src/tangle/PuzzleHint.h"
#include "src/tangle/PuzzleSceneController.h"
#include "src/tangle/RopeGameController.h"
#include "src/tangle/RopeRenderer.h"
#include "src/ui/AudioManager.h"
#include "src/ui/ButtonPress.h"
#include "src/ui/EffectSound.h"
#include "src/ui/FadeController.h"
#include "src/ui/HideWhileActive.h"
#include "src/ui/MoneyCountUp.h"
#include "src/ui/ResultController.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/ui/UiController.h"
#include "src/ui/scrollsnap/PanorellCustom.h"

namespace Game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each class registers itself beside its definition; this is only the list, in the order
    // the types have always been registered in.
    using Fwk::Core::GameSettings, Fwk::Core::ScreenManager, Fwk::Core::PanorellCustom;
    constexpr void (*registrations[])(Engine::TypeRegistry&) = {
        &AppMain::Register,
        &GameSettings::Register,
        &ScreenManager::Register,
        &Kpi::KpiManager::Register,
        &GameData::Register,
        &AudioManager::Register,
        &FadeController::Register,
        &MoneyController::Register,
        &AutoDisableController::Register,
        &BoardColumnController::Register,
        &GameMainController::Register,
        &CharacterMoveController::Register,
        &FollowingController::Register,
        &FollowingPlayerNameController::Register,
        &UiController::Register,
        &ResultController::Register,
        &HideWhileActive::Register,
        &ResultRankPartsController::Register,
        &SoundOnEnable::Register,
        &ButtonPress::Register,
        &MoneyCountUp::Register,
        &RopeGameController::Register,
        &BoardController::Register,
        &RopeRenderer::Register,
        &PuzzleFeedback::Register,
        &PuzzleHint::Register,
        &PuzzleSceneController::Register,
        &PanorellCustom::Register};
    for (auto registration : registrations) registration(Engine::TypeRegistry::Instance());
}

}  // namespace Game
