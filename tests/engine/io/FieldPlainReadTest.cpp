// Field values read from the scene loader's tree against the same values read through
// nlohmann values: the same result, or the quick read declines where the codec refuses (so
// that the codec's message is what the author sees).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/io/JsonText.h"
#include "engine/reflect/FieldCodec.h"

using namespace Engine;

namespace {

enum class Tone { Low, High };

// Resolves no path: links read here are null or refused.
class NoObjects final : public FieldReader {
public:
    SceneObject& ResolveObject(std::string_view path) override {
        throw FieldError("reference \"" + std::string(path) + "\" names no object");
    }
};

}  // namespace

template <>
struct Engine::EnumNames<Tone> {
    static constexpr std::pair<Tone, const char*> values[] = {{Tone::Low, "Low"},
                                                              {Tone::High, "High"}};
};

namespace {

// Reads `text` both ways into values starting at `start`; what differs, or empty.
template <class T>
std::string Compare(const std::string& text, const T& start = T{}) {
    NoObjects reader;
    const JsonDocument document(text);
    T plain = start, full = start;
    const bool quick = FieldCodec<T>::ReadPlain(document.Root(), plain, reader);
    bool refused = false;
    try {
        FieldCodec<T>::Read(nlohmann::json::parse(text), full, reader);
    } catch (const FieldError&) {
        refused = true;
    }
    if (quick && refused) return text + ": taken quickly, refused by the codec";
    if (quick && !(plain == full)) return text + ": read differently";
    if (!quick && !refused) return text + ": declined quickly, taken by the codec";
    return {};
}

TEST(FieldPlainReadTest, TakesWhatTheCodecTakesAndNothingElse) {
    const std::vector<std::string> numbers = {
        "0",     "-1",   "2147483647", "2147483648", "-2147483649", "18446744073709551615",
        "1.5",   "1e3",  "-0.0",       "3.4e38",     "3.5e38",      "-3.5e38",
        "1e-50", "true", "null",       "\"7\"",      "[1]",         "{}"};
    for (const std::string& text : numbers) {
        EXPECT_EQ(Compare<int>(text), "");
        EXPECT_EQ(Compare<std::uint8_t>(text), "");
        EXPECT_EQ(Compare<std::int64_t>(text), "");
        EXPECT_EQ(Compare<float>(text), "");
        EXPECT_EQ(Compare<double>(text), "");
        EXPECT_EQ(Compare<bool>(text), "");
        EXPECT_EQ(Compare<std::string>(text), "");
        EXPECT_EQ(Compare<Tone>(text), "");
    }
    for (const char* text : {"\"Low\"", "\"High\"", "\"low\"", "\"\"", "\"caf\\u00e9\""}) {
        EXPECT_EQ(Compare<Tone>(text), "");
        EXPECT_EQ(Compare<std::string>(text), "");
    }
    for (const char* text : {"[1, 2]", "[1, 2, 3]", "[1, 2, 3, 4]", "[1, \"2\", 3]", "[1, 2, 1e39]",
                             "[]", "{}", "[0.1, -0, 18446744073709551615]"}) {
        EXPECT_EQ(Compare<glm::vec2>(text), "");
        EXPECT_EQ(Compare<glm::vec3>(text), "");
        EXPECT_EQ(Compare<std::vector<float>>(text), "");
        EXPECT_EQ(Compare<std::vector<int>>(text), "");
        EXPECT_EQ(Compare<Color>(text), "");
    }
    for (const char* text : {"\"#FFFFFF\"", "\"#a0B1c2\"", "\"#a0B1c2d3\"", "\"#12345\"",
                             "\"#GGGGGG\"", "\"123456\"", "\"#1234567\""})
        EXPECT_EQ(Compare<Color>(text), "");
    for (const char* text :
         {"null", "{\"ref\": \"A\"}", "{\"ref\": 1}", "{\"ref\": \"A\", \"x\": 1}", "{}", "[]"})
        EXPECT_EQ(Compare<Link<SceneObject>>(text), "");
    // A refused list leaves the field as it was, either way.
    EXPECT_EQ(Compare<std::vector<int>>("[1, 2.5]", {9}), "");
}

}  // namespace
