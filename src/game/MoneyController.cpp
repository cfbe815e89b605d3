#include "src/game/MoneyController.h"

#include <algorithm>
#include <limits>

#include "engine/io/PreferenceStore.h"
#include "engine/trace/Trace.h"

namespace Game {

int MoneyController::UpdateMoney(int value) {
    if (money < 0) money = Engine::Prefs::GetInt(MoneyKey, 0);
    // A wrapped sum would read as "not loaded" and lose the balance; keep it at the limit.
    const long long sum = static_cast<long long>(money) + value;
    money = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    if (value == 0) return money;
    Engine::Prefs::SetInt(MoneyKey, money);
    Engine::Prefs::Save();
    // Written once the file is on disk: a reader of the trace may rely on this balance.
    Engine::Trace::Write("balance_saved", {{"money", money}});
    return money;
}

}  // namespace Game
