// Names of the A/B-test groups, and operations on them.
#pragma once

#include <string>
#include <string_view>

namespace Kpi {

struct KpiConstants {
    enum class AbTest { a = 0, b = 1, c = 2, d = 3, e = 4 };
    static constexpr int AbTestCount = 5;
};

struct KpiConstantsUtil {
    // A group name "a".."e", drawn uniformly.
    static std::string GetRandomAbTestString();
    // A member name (exact case) or a decimal number of a defined member; false otherwise,
    // and then abTest carries no meaning.
    static bool TryParseAbTest(std::string_view value, KpiConstants::AbTest& abTest);
};

}  // namespace Kpi
