// What a game's trace (--trace) says was saved: the balance of its last "balance_saved" line,
// the one a player can count on after the process is gone.
#pragma once

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace TestSupport {

// -1 when the trace has no such line yet.
inline long long LastSavedBalance(const std::string& trace) {
    long long money = -1;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"balance_saved\"") == std::string::npos) continue;
        // A line cut short by a kill is not a report.
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded()) money = e["money"].get<long long>();
    }
    return money;
}

}  // namespace TestSupport
