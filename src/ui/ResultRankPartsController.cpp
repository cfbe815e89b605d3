/*
 * Shows one runner's background and name in a result row, and uses the animator's enabled state as
 * the record of whether the row has entered: StartAnimation sets it, and InitAnimator clears it so
 * the row can enter again.
 */
#include "src/ui/ResultRankPartsController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/ui/EffectSound.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void ResultRankPartsController::SetPartsData(int lineColor, const std::string& playerName) {
    // Checked before anything is touched, so a refused number leaves both background and name
    // alone. With five backgrounds, 0 to 4 pass.
    if (lineColor < 0 || lineColor >= static_cast<int>(objRankBase.size())) {
        Fwk::Utility::ReportValue(*this, &ResultRankPartsController::objRankBase,
                                  fmt::format("no background for lineColor {} (0..{}); the row "
                                              "is left as it was",
                                              lineColor, static_cast<int>(objRankBase.size()) - 1));
        return;
    }
    // All backgrounds are visited, not just the wanted one, so the previous runner's colour goes
    // off. A missing one is reported and the rest still switch.
    for (std::size_t i = 0; i < objRankBase.size(); ++i)
        if (Engine::SceneObject* base =
                Fwk::Utility::Report(*this, &ResultRankPartsController::objRankBase, i))
            base->SetActive(static_cast<int>(i) == lineColor);
    Require(*this, &ResultRankPartsController::txtName).SetText(playerName);
}

void ResultRankPartsController::StartAnimation() {
    Engine::Animator& animator = Require(*this, &ResultRankPartsController::animatorUiResultParts);
    // A row can be started both by the sequence and by its own late task; returning here keeps the
    // sound from playing twice.
    if (animator.IsEnabled()) return;
    animator.SetEnabled(true);
    PlayEffect(*this, seName, 1.0f);
}

void ResultRankPartsController::InitAnimator() {
    Engine::Animator& animator = Require(*this, &ResultRankPartsController::animatorUiResultParts);
    animator.SetEnabled(false);
    animator.ResetToDefault();
}

// --- registration --------------------------------------------------------------------------------

void ResultRankPartsController::Register(Engine::TypeRegistry& r) {
    using Row = ResultRankPartsController;
    r.Register<Row>("Game.ResultRankPartsController")
        .Field("animatorUiResultParts", &Row::animatorUiResultParts)
        .Field("objRankBase", &Row::objRankBase)
        .Field("txtName", &Row::txtName)
        .Field("seName", &Row::seName)
        .Operation("StartAnimation", &Row::StartAnimation)
        .Operation("InitAnimator", &Row::InitAnimator);
}

}  // namespace Game
