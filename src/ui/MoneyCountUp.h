// The payout's ceremony on the HUD's money display: coins fly from the result screen's reward
// to the money pill, each landing with a chime and a bounce of the pill's coin, while the
// number climbs from the old balance to the new one. Presentation only: the balance itself
// is already paid and saved when it starts.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class MoneyCountUp : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::TextLabel> txtNumMoney;  // the number that climbs
    Engine::Link<Engine::UiRect> rectFrom;        // where the coins take off (the reward)
    Engine::Link<Engine::UiRect> rectTo;  // where they land (the pill's coin, scale 1): bounces
    std::vector<Engine::Link<Engine::UiRect>> rectCoinList;  // the flying coins, kept hidden
    std::string seName;  // played as each coin lands; empty: silent
    float volume = 0.6f;
    float flightSeconds = 0.45f;   // one coin's flight
    float launchInterval = 0.07f;  // between two coins' take-offs

    // --- operations -----------------------------------------------------------------------
    // Shows `from`, then counts up to `to` as the coins land; ends showing `to`. A count that
    // is still running starts over from the number it shows.
    void Play(int from, int to);
    // Shows `value` at once and ends a running count.
    void Show(int value);

    bool IsPlaying() const { return _task.IsRunning(); }
    int Shown() const { return _shown; }
    // The number shown `t` seconds into a count of `coins` coins from `from` to `to`.
    int ValueAt(int from, int to, int coins, float t) const;

protected:
    void OnDisable() override;

private:
    Engine::Task Count(int from, int to);
    void SetNumber(int value);
    void HideCoins();

    Engine::TaskHandle _task;
    int _shown = 0;
    int _to = 0;
};

}  // namespace Game
