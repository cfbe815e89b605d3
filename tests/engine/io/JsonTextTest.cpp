// The quick JSON reader against nlohmann's parser: the same value, node for node and kind for
// kind (nlohmann's == takes 1, 1u and 1.0 as equal), and the same error for bad text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/JsonText.h"

namespace {

using Json = nlohmann::json;

// The unsigned question comes first because nlohmann's is_number_integer is true for unsigned
// numbers as well. So 1 gives "unsigned 1", -1 gives "integer -1" and 1.0 gives "float 1.0"; other
// values give their type name alone.
std::string Kind(const Json& j) {
    if (j.is_number_unsigned()) return "unsigned " + j.dump();
    if (j.is_number_integer()) return "integer " + j.dump();
    if (j.is_number_float()) return "float " + j.dump();
    return j.type_name();
}

// Where two values differ, as a path; empty when they are the same.
std::string Difference(const Json& a, const Json& b, const std::string& at = "$") {
    // Once the types are known to match, the branches below need to ask only `a` for its type. 1
    // against 1.0 stops here with "$: unsigned 1 vs float 1.0".
    if (a.type() != b.type()) return at + ": " + Kind(a) + " vs " + Kind(b);
    if (a.is_object()) {
        // Equal sizes let `j` move along with `i` below without an end check of its own.
        if (a.size() != b.size()) return at + ": different keys";
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            // nlohmann's default object iterates in key order, not text order, so {"z": 1, "a": 2}
            // pairs "a" with "a" first in both values.
            if (i.key() != j.key()) return at + ": key " + i.key() + " vs " + j.key();
            // The path grows with each level, as in $.m.b[1].c, and the first difference found
            // ends the walk.
            if (auto d = Difference(*i, *j, at + "." + i.key()); !d.empty()) return d;
        }
        return {};
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return at + ": different lengths";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return {};
    }
    if (a.is_number_float()) {  // bit for bit: -0.0 is not 0.0
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0 ? std::string()
                                                  : at + ": " + a.dump() + " vs " + b.dump();
    }
    // Strings, booleans, nulls and whole numbers of one kind are left, and for these == is exact.
    return a == b ? std::string() : at + ": " + a.dump() + " vs " + b.dump();
}

// Both parsers' outcome: the value's difference, or both errors' messages.
void ExpectSameAsNlohmann(const std::string& text) {
    // An empty message stands for a parse that threw nothing.
    std::string theirs, ours;
    Json expected, got;
    try {
        expected = Json::parse(text);
    } catch (const Json::exception& e) {
        // The base exception type is caught because the errors differ in class: "[1,]" is a parse
        // error, while "[1e999]" is an out-of-range number.
        theirs = e.what();
    }
    try {
        got = Engine::ParseJsonText(text);
    } catch (const Json::exception& e) {
        ours = e.what();
    }
    EXPECT_EQ(ours, theirs) << text;
    // After an error the value is still the initial null, so values are compared only when both
    // parsers succeeded.
    if (theirs.empty() && ours.empty()) {
        EXPECT_EQ(Difference(got, expected), "") << text;
    }
}

TEST(JsonTextTest, BuildsWhatNlohmannBuildsAndFailsAsItFails) {
    const char* cases[] = {
        // values and their kinds
        R"({"a": 1, "b": -1, "c": 1.0, "d": -0, "e": -0.0, "f": 1e2, "g": 1E-2, "h": 2.5e+3})",
        R"([0, 18446744073709551615, 18446744073709551616, -9223372036854775808,
            -9223372036854775809, 1e-400, 4.9e-324, 0.1, 3.4028235e38, 123456789012345678901234])",
        R"({"t": true, "f": false, "n": null, "s": "", "o": {}, "l": []})",
        R"({"z": 1, "a": 2, "m": {"b": [1, {"c": "d"}], "a": null}})",
        R"({"k": 1, "k": [2], "k": "last"})",  // repeated keys: the last one stays
        R"(  	
 {"space" : [ 1 ,2 ] }  
  )",
        "\"a text at the top\"",
        "42",
        "-7",
        "3.25",
        "true",
        "null",
        // texts
        R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e2d\ud83d\ude00", "\u0000 inside"])",
        "[\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xed\x9f\xbf\"]",
        // bad text: nlohmann's message, whichever reader saw it first
        "",
        "   ",
        "{",
        "[1,]",
        R"({"a" 1})",
        R"({"a": 1,})",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[-]",
        "[1e999]",
        "[-1e999]",
        "tru",
        "nul",
        "[true false]",
        "{} {}",
        "{}x",
        "[\"unterminated]",
        "[\"tab\there\"]",
        "[\"\\x\"]",
        "[\"\\u12\"]",
        "[\"\\ud800\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\xc0\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe4\xb8\"]",
        "[\"\xff\"]",
        "{\"a\": 1} // comment",
        "\xef\xbb\xbf{\"after a byte order mark\": 1}",
        "[NaN]",
        "[Infinity]",
        "{'a': 1}",
    };
    for (const char* text : cases) ExpectSameAsNlohmann(text);
}

TEST(JsonTextTest, NestingPastItsOwnDepthGoesToNlohmann) {
    for (int depth : {511, 512, 513, 2000}) {
        ExpectSameAsNlohmann(std::string(depth, '[') + std::string(depth, ']'));
        // One closing bracket short, so the text ends inside the outermost array and both messages
        // must agree on the error at that depth.
        ExpectSameAsNlohmann(std::string(depth, '[') + std::string(depth - 1, ']'));
    }
}

// The sanitizers' leak check sees what a release leaves behind.
TEST(JsonTextTest, ReleaseLeavesNullAtAnyDepth) {
    // The first text owns nested containers and a heap string, the second is one chain of 3000
    // arrays, and the third is a plain number that owns no memory.
    for (const std::string& text :
         {std::string(R"({"a": [1, {"b": "a text too long to fit inside"}], "c": {}})"),
          std::string(3000, '[') + std::string(3000, ']'), std::string("7")}) {
        Json value = Engine::ParseJsonText(text);
        Engine::ReleaseJson(value);
        // Only the first 40 characters are printed, as the nested text is 6000 long.
        EXPECT_TRUE(value.is_null()) << text.substr(0, 40);
    }
}

TEST(JsonTextTest, ReadsTheGamesContentAsNlohmannDoes) {
    int files = 0;
    // The iterator throws when the folder does not exist, which fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TR_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsNlohmann(text.str());
        ++files;
    }
    EXPECT_GT(files, 10);  // the scenes, templates and animations were found
}

}  // namespace
