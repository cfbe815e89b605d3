// The player's money balance: loaded lazily from the preference store ("Money") and written
// through, with a save, on every change. A save that fails (a full disk) changes nothing a
// race relies on: the balance stays in memory, IsSaved turns false until the next change's
// save gets through, and the failure is logged once, not once a race.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class MoneyController : public Engine::Behaviour {
public:
    // The balance's key in the preference store.
    static constexpr std::string_view MoneyKey = "Money";
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // The balance; negative means not loaded from the preference store yet.
    int money = -1;

    // Adds value and returns the new balance. The first call loads the stored balance; a
    // non-zero value is stored and saved at once. The sum saturates instead of overflowing.
    // Never throws for a save that fails.
    int UpdateMoney(int value);
    // The balance in memory is the one in the preference file.
    bool IsSaved() const { return _saved; }

protected:
    void Awake() override;

private:
    void SaveBalance();

    bool _saved = true;
};

}  // namespace Game
