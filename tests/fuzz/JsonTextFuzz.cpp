// Any bytes as JSON text: the quick reader gives what nlohmann's parser gives, the same value
// (compared through CBOR, which keeps floats apart from whole numbers and their bits) or the
// same error.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/io/JsonText.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

int JsonText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string theirs, ours;
    nlohmann::json expected, got;
    try {
        expected = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        theirs = e.what();
    }
    try {
        got = Engine::ParseJsonText(text);
    } catch (const nlohmann::json::exception& e) {
        ours = e.what();
    }
    FuzzCheck(ours == theirs, "the same error as nlohmann's parser");
    if (theirs.empty())
        FuzzCheck(nlohmann::json::to_cbor(got) == nlohmann::json::to_cbor(expected),
                  "the same value as nlohmann's parser");
    Engine::ReleaseJson(got);
    FuzzCheck(got.is_null(), "a released value is null");
    return 0;
}

}  // namespace Fuzz
