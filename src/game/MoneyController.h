// The player's money balance: loaded lazily from the preference store ("Money") and written
// through, with a save, on every change.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Game {

class MoneyController : public Engine::Behaviour {
public:
    // The balance; negative means not loaded from the preference store yet.
    int money = -1;

    // Adds value and returns the new balance. The first call loads the stored balance; a
    // non-zero value is stored and saved at once. The sum saturates instead of overflowing.
    int UpdateMoney(int value);

private:
    static constexpr std::string_view MoneyKey = "Money";
};

}  // namespace Game
