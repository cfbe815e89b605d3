#include "src/ui/MoneyCountUp.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/loop/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/ui/EffectSound.h"
#include "src/util/SceneLinks.h"

namespace Game {
namespace {

glm::vec3 Centre(const Engine::UiRect& rect) {
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

constexpr float BounceSeconds = 0.18f;
constexpr float BounceScale = 0.3f;  // how much larger the landing coin makes the pill's

}  // namespace

void MoneyCountUp::Play(int from, int to) {
    _task.Stop();
    _task = StartTask(Count(from, to));
}

void MoneyCountUp::Show(int value) {
    _task.Stop();
    HideCoins();
    if (Engine::UiRect* target = rectTo.TryGet())
        target->GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetNumber(value);
}

void MoneyCountUp::OnDisable() {
    // A count cut short still ends on the true balance.
    if (_task.IsRunning()) Show(_to);
}

int MoneyCountUp::ValueAt(int from, int to, int coins, float t) const {
    // The number climbs from the first landing to the last, so it arrives with the coins.
    const float first = flightSeconds;
    const float last = flightSeconds + launchInterval * static_cast<float>(std::max(coins - 1, 0));
    const float share = last > first ? std::clamp((t - first) / (last - first), 0.0f, 1.0f)
                                     : (t >= first ? 1.0f : 0.0f);
    return from + static_cast<int>(std::lround(static_cast<double>(to - from) * share));
}

Engine::Task MoneyCountUp::Count(int from, int to) {
    _to = to;
    SetNumber(from);
    const int coins = static_cast<int>(rectCoinList.size());
    const Engine::UiRect* start = rectFrom.TryGet();
    Engine::UiRect* target = Fwk::Utility::Report(*this, &MoneyCountUp::rectTo);
    // A coin's share of its flight at time t; it landed in an earlier step when that step's
    // share reached 1 (time only moves on), so no flags need room mid-race.
    const auto flight = [&](float time, int i) {
        return (time - launchInterval * static_cast<float>(i)) / flightSeconds;
    };
    float t = 0.0f, lastLanding = -1.0f, before = -1.0f;  // before: the last step's t, if any
    bool stepped = false;
    const float end = flightSeconds + launchInterval * static_cast<float>(std::max(coins - 1, 0));
    while (true) {
        for (int i = 0; i < coins && start && target; ++i) {
            Engine::UiRect* coin = rectCoinList[static_cast<std::size_t>(i)].TryGet();
            if (!coin || (stepped && flight(before, i) >= 1.0f)) continue;
            const float k = flight(t, i);
            Engine::SceneObject& object = coin->Owner();
            if (k < 0.0f) continue;
            if (k >= 1.0f) {
                object.SetActive(false);
                lastLanding = t;
                PlayEffect(*this, seName, volume);
                continue;
            }
            // Up and over: a straight line lifted by an arch, faster towards the end.
            const float eased = k * k * (3.0f - 2.0f * k);
            const glm::vec3 a = Centre(*start), b = Centre(*target);
            glm::vec3 p = a + (b - a) * eased;
            p.y += std::sin(k * 3.14159265f) * 0.25f * std::abs(b.x - a.x + 1.0f);
            object.SetActive(true);
            coin->GetTransform().SetPosition(p);
        }
        if (target) {
            const float since = lastLanding >= 0.0f ? t - lastLanding : BounceSeconds;
            const float grow = BounceScale * std::max(0.0f, 1.0f - since / BounceSeconds);
            target->GetTransform().SetLocalScale(glm::vec3(1.0f + grow));
        }
        SetNumber(ValueAt(from, to, coins, t));
        if (t >= end + BounceSeconds) break;
        co_await Engine::WaitFrame();
        before = t;
        stepped = true;
        t += Engine::Time::DeltaTime();
    }
    if (target) target->GetTransform().SetLocalScale(glm::vec3(1.0f));
    HideCoins();
    SetNumber(to);
}

void MoneyCountUp::SetNumber(int value) {
    _shown = value;
    Fwk::Utility::Require(*this, &MoneyCountUp::txtNumMoney).SetText(fmt::format("{0}", value));
}

void MoneyCountUp::HideCoins() {
    for (const auto& link : rectCoinList)
        if (Engine::UiRect* coin = link.TryGet()) coin->Owner().SetActive(false);
}

// --- registration --------------------------------------------------------------------------------

void MoneyCountUp::Register(Engine::TypeRegistry& r) {
    r.Register<MoneyCountUp>("Game.MoneyCountUp")
        .Field("txtNumMoney", &MoneyCountUp::txtNumMoney)
        .Field("rectFrom", &MoneyCountUp::rectFrom)
        .Optional()
        .Field("rectTo", &MoneyCountUp::rectTo)
        .Field("rectCoinList", &MoneyCountUp::rectCoinList)
        .Field("seName", &MoneyCountUp::seName)
        .Field("volume", &MoneyCountUp::volume)
        .Field("flightSeconds", &MoneyCountUp::flightSeconds)
        .Field("launchInterval", &MoneyCountUp::launchInterval);
}

}  // namespace Game
