#include "src/game/MoneyController.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"

namespace Game {

// A first payout stores the key mid-race: its room is made with the scene.
void MoneyController::Awake() {
    if (Engine::Prefs::IsOpen()) Engine::Prefs::Reserve(MoneyKey);
}

int MoneyController::UpdateMoney(int value) {
    if (money < 0) money = Engine::Prefs::GetInt(MoneyKey, 0);
    // A wrapped sum would read as "not loaded" and lose the balance; keep it at the limit.
    const long long sum = static_cast<long long>(money) + value;
    money = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    if (value == 0) return money;
    Engine::Prefs::SetInt(MoneyKey, money);
    SaveBalance();
    return money;
}

// The store keeps the new balance whether or not it reaches the disk, so the next change's
// save carries this one's too.
void MoneyController::SaveBalance() {
    try {
        if (Engine::Prefs::Save()) {
            if (!_saved) Engine::Log::Info("the balance ({}) is saved again", money);
            _saved = true;
            // Written once the file is on disk: a reader of the trace may rely on this balance.
            Engine::Trace::Write("balance_saved", {{"money", money}});
            return;
        }
        // The store does not save this run; it said why when it opened.
    } catch (const std::exception& e) {
        if (_saved)
            Engine::Log::ErrorAt(&Owner(),
                                 "the balance ({}) could not be saved: {}; it is kept for this "
                                 "run and saved with the next change",
                                 money, e.what());
    }
    _saved = false;
    Engine::Trace::Write("balance_not_saved", {{"money", money}});
}

// --- registration --------------------------------------------------------------------------------

void MoneyController::Register(Engine::TypeRegistry& r) {
    r.Register<MoneyController>("Game.MoneyController").Field("money", &MoneyController::money);
}

}  // namespace Game
