/*
 * Draws an A/B group name at random and parses one back from text.
 */
#include "src/app/KpiConstants.h"

#include <charconv>

#include "engine/loop/Random.h"

namespace Kpi {
namespace {
// Indexed by the AbTest value, so the order must match the enum.
constexpr std::string_view Names[KpiConstants::AbTestCount] = {"a", "b", "c", "d", "e"};
}

std::string KpiConstantsUtil::GetRandomAbTestString() {
    return std::string(Names[Engine::Random::Range(0, KpiConstants::AbTestCount)]);
}

bool KpiConstantsUtil::TryParseAbTest(std::string_view value, KpiConstants::AbTest& abTest) {
    for (int i = 0; i < KpiConstants::AbTestCount; ++i)
        if (value == Names[i]) {
            abTest = static_cast<KpiConstants::AbTest>(i);
            return true;
        }
    // from_chars accepts no leading plus, so one is removed: "+3" gives d, and a lone "+" ends up
    // empty and fails.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Checking end rejects trailing text such as "3x".
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) return false;
    if (number < 0 || number >= KpiConstants::AbTestCount) return false;
    abTest = static_cast<KpiConstants::AbTest>(number);
    return true;
}

}  // namespace Kpi
