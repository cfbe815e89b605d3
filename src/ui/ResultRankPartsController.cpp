#include "src/ui/ResultRankPartsController.h"

#include "engine/core/Log.h"
#include "src/ui/EffectSound.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void ResultRankPartsController::SetPartsData(int lineColor, const std::string& playerName) {
    if (lineColor < 0 || lineColor >= static_cast<int>(objRankBase.size())) {
        Engine::Log::ErrorAt(&Owner(),
                             "'{}', Game.ResultRankPartsController: lineColor {} has no "
                             "background in objRankBase (0..{}); the row is left as it was",
                             Owner().Path(), lineColor, static_cast<int>(objRankBase.size()) - 1);
        return;
    }
    for (std::size_t i = 0; i < objRankBase.size(); ++i)
        if (Engine::SceneObject* base = Fwk::Utility::Report(
                objRankBase[i], *this, Fwk::Utility::ItemName("objRankBase", i)))
            base->SetActive(static_cast<int>(i) == lineColor);
    Require(txtName, *this, "txtName").SetText(playerName);
}

void ResultRankPartsController::StartAnimation() {
    Engine::Animator& animator = Require(animatorUiResultParts, *this, "animatorUiResultParts");
    if (animator.IsEnabled()) return;
    animator.SetEnabled(true);
    PlayEffect(*this, seName, 1.0f);
}

void ResultRankPartsController::InitAnimator() {
    Engine::Animator& animator = Require(animatorUiResultParts, *this, "animatorUiResultParts");
    animator.SetEnabled(false);
    animator.ResetToDefault();
}

}  // namespace Game
