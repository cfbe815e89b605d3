// The saved file is the JSON object older builds wrote (keys in order, escaped as JSON wants,
// no spaces), whatever bytes the keys hold, and it reads back to the same values.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

using Engine::PreferenceStore;

struct KeysCase {
    const char* name;
    std::map<std::string, int> values;
};
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceTextTest : public testing::TestWithParam<KeysCase> {
protected:
    TestSupport::TempFolder folder;
};

TEST_P(PreferenceTextTest, IsTheJsonObjectAndReadsBack) {
    const auto file = folder.path / "prefs.json";
    const std::map<std::string, int>& values = GetParam().values;
    {
        PreferenceStore store(file);
        for (const auto& [key, value] : values) store.SetInt(key, value);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.Save()) << "a second save from the same buffers";
    }
    // nlohmann::json keeps objects in a std::map by default, so both sides order the keys alike,
    // and dump() without arguments adds no spaces. An empty map becomes {} and not null.
    EXPECT_EQ(TestSupport::ReadBytes(file), nlohmann::json(values).dump());

    PreferenceStore again(file);
    // No case stores -7, so a key lost from the file can't pass for a value read back.
    for (const auto& [key, value] : values) EXPECT_EQ(again.GetInt(key, -7), value) << key;
}

// The key with a NUL is given its length, 5, because a plain literal would end there and leave
// "nul". In the last key JSON must escape 0x01 and 0x1f, while 0x7f goes out as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferenceTextTest,
    testing::Values(KeysCase{"None", {}},
                    KeysCase{"Plain", {{"Money", 4800}, {"PuzzleHandShown", 1}, {"A", -3}}},
                    KeysCase{"Limits", {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}}},
                    KeysCase{"QuoteAndBackslash", {{"a\"b", 1}, {"c\\d", 2}, {"\\\"", 3}}},
                    KeysCase{"ControlCharacters",
                             {{"tab\tnl\ncr\r", 1},
                              {"bs\bff\f", 2},
                              {std::string("nul\0x", 5), 3},
                              {"\x01\x1f\x7f", 4}}},
                    KeysCase{"Unicode", {{"caf\xc3\xa9", 1}, {"\xe2\x9c\x93", 2}}}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// A key is refused exactly when the JSON writer would refuse it.
TEST(PreferenceKeyTest, IsRefusedExactlyWhenNotWellFormedUtf8) {
    TestSupport::TempFolder folder;
    PreferenceStore store(folder.path / "prefs.json");
    // Most keys sit on an edge of UTF-8: F4 8F BF BF is U+10FFFF, the last code point, and F4 90
    // 80 80 is one past it; ED 9F BF is U+D7FF and ED A0 80 the first surrogate, U+D800; E0 9F BF
    // is an overlong form.
    const std::string keys[] = {
        "ascii",
        "caf\xc3\xa9",
        "\xe2\x9c\x93",
        "\xf0\x9f\x8f\x81",
        "\xf4\x8f\xbf\xbf",
        "\xed\x9f\xbf",
        "\xee\x80\x80",
        "\xc2\x80",
        "\xc0\x80",
        "\xc1\xbf",
        "\xe0\x80\x80",
        "\xe0\x9f\xbf",
        "\xed\xa0\x80",
        "\xf0\x8f\xbf\xbf",
        "\xf4\x90\x80\x80",
        "\xf5\x80\x80\x80",
        "\x80",
        "\xbf",
        "\xc3",
        "\xe2\x9c",
        "\xf0\x9f\x8f",
        "\xe2\x28\xa1",
        "\xc3\xa9\xff",
        "\xfe",
    };
    for (const std::string& key : keys) {
        bool jsonTakesIt = true;
        // With its default strict handling dump() throws type_error on malformed UTF-8, so the
        // library gives the expected verdict and the table needs no flag per key.
        try {
            (void)nlohmann::json(key).dump();
        } catch (const nlohmann::json::type_error&) {
            jsonTakesIt = false;
        }
        std::string shown;
        // Malformed keys may not print, so bytes are shown as numbers; unsigned char makes 0xC3
        // read 195 and not -61.
        for (unsigned char c : key) shown += std::to_string(c) + " ";
        if (jsonTakesIt)
            EXPECT_NO_THROW(store.SetInt(key, 1)) << shown;
        else
            EXPECT_THROW(store.SetInt(key, 1), std::invalid_argument) << shown;
    }
}

}  // namespace
