/*
 * Checks curves in two parts: evaluating and ordering keys in memory, and reading and writing them
 * as JSON. The evaluation table covers smooth spans, the hold outside the first and last key,
 * steps and jumps. The JSON tests pass keys through text and back, accept the shorter ways of
 * writing them, and require a broken key to be named by its index.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/motion/AnimationCurve.h"

using namespace Engine;

namespace {

// As a tangent this turns a span into a step: the earlier value is held until the next key.
const float Inf = std::numeric_limits<float>::infinity();

struct EvalCase {
    const char* name;
    // Each key is time, value, in tangent, out tangent. A span uses the out tangent of its left
    // key and the in tangent of its right key.
    std::vector<Keyframe> keys;
    float time;
    float expected;
};
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << c.name << " at " << c.time;
}

// Hermite basis at s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
const EvalCase EvalCases[] = {
    {"LinearMiddle", {{0, 0, 2, 2}, {2, 4, 2, 2}}, 0.5f, 1.0f},
    {"LinearLate", {{0, 0, 2, 2}, {2, 4, 2, 2}}, 1.5f, 3.0f},
    {"FlatTangentsMiddle", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
    {"FlatTangentsQuarter", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},  // 3s^2 - 2s^3
    {"FlatValue", {{0, 3, 0, 0}, {1, 3, 0, 0}}, 0.7f, 3.0f},
    {"SteepOutTangent", {{0, 0, 0, 3}, {1, 1, 0, 0}}, 0.5f, 0.875f},  // 0.5 + 0.125 * 3
    // Tangents scale with the span: 0.5 + 0.125 * 2 * 2 + (-0.125) * 2 * (-1).
    {"TangentsOverALongSpan", {{0, 0, 0, 2}, {2, 1, -1, 0}}, 1.0f, 1.25f},
    {"OnAKey", {{0, 0, 0, 0}, {1, 5, 9, 9}, {2, 0, 0, 0}}, 1.0f, 5.0f},
    {"SecondSpan", {{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 4, 0, 0}}, 2.0f, 3.0f},
    {"BeforeTheFirstKey", {{1, 7, 5, 5}, {2, 9, 5, 5}}, -3.0f, 7.0f},
    {"AfterTheLastKey", {{1, 7, 5, 5}, {2, 9, 5, 5}}, 30.0f, 9.0f},
    {"OneKey", {{1, 4, 1, 1}}, 0.0f, 4.0f},
    {"NoKeys", {}, 1.0f, 0.0f},
    {"StepByInfiniteTangent", {{0, 1, 0, Inf}, {1, 2, 0, 0}}, 0.9f, 1.0f},
    {"JumpAtEqualTimes", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}, 1.0f, 5.0f},
};

class CurveEvalTest : public testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvalTest, Evaluates) {
    const EvalCase& c = GetParam();
    // Compared with a small tolerance because the cubic is worked out in floats.
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveEvalTest, testing::ValuesIn(EvalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurveTest, HeldValuesSwitchAtTheirKeys) {
    // At 0.49 the key at 0 still counts, and at exactly 0.5 the new one does. Before the first key
    // its value is used, and after the last key that one's is.
    const AnimationCurve flag({{0, 1}, {0.5f, 0}, {1, 1}});
    EXPECT_EQ(flag.EvaluateHeld(-1.0f), 1.0f);
    EXPECT_EQ(flag.EvaluateHeld(0.49f), 1.0f);
    EXPECT_EQ(flag.EvaluateHeld(0.5f), 0.0f);
    EXPECT_EQ(flag.EvaluateHeld(5.0f), 1.0f);
}

TEST(CurveTest, KeysAreKeptInTimeOrder) {
    AnimationCurve c({{2, 20}, {0, 0}, {1, 10}});
    // The times are 0, 1, 1, 2 after the insertion, and the new key is the second of the equal
    // pair, hence index 2. The constructor was given the keys out of order and has sorted them
    // already.
    EXPECT_EQ(c.AddKey({1, 11}), 2u);  // after the key of the same time
    std::vector<float> values;
    for (const Keyframe& k : c.Keys()) values.push_back(k.value);
    EXPECT_EQ(values, (std::vector<float>{0, 10, 11, 20}));
}

// --- JSON -----------------------------------------------------------------------------------

TEST(CurveJsonTest, RoundTripsEveryKeyExactly) {
    // JSON has no number for infinity, so the two infinite tangents show that a step survives the
    // trip.
    const AnimationCurve c({{0, 1, 0, Inf}, {0.25f, -3.5f, 1.5f, -2}, {1, 2, -Inf, 0}});
    const nlohmann::json j = CurveToJson(c);
    // Goes through dumped text instead of comparing the JSON value directly, so the printed
    // numbers must parse back to the same floats.
    EXPECT_EQ(CurveFromJson(nlohmann::json::parse(j.dump())), c);
}

TEST(CurveJsonTest, ReadsCompactKeysAndBareLists) {
    // Three spellings in one bare list: time and value, all four numbers, and an object. Tangents
    // left out are read as 0.
    const auto j = nlohmann::json::parse(R"([[0, 0], [1, 2, 0.5, 0.25], {"time": 2, "value": 3}])");
    const AnimationCurve c = CurveFromJson(j);
    ASSERT_EQ(c.KeyCount(), 3u);
    EXPECT_EQ(c.Keys()[1], (Keyframe{1, 2, 0.5f, 0.25f}));
    EXPECT_EQ(c.Keys()[2], (Keyframe{2, 3, 0, 0}));
}

struct BrokenCase {
    const char* name;
    const char* json;
    const char* message;  // a part of the error
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Indexes count from 0, so the good key ahead of the bad one in TextValue makes the fault "key 1".
// In OutOfOrder the times 0, 2, 1 break at key 2, whose own time is quoted.
const BrokenCase BrokenCases[] = {
    {"NoKeys", R"({"kees": []})", "needs \"keys\""},
    {"KeysNotAList", R"({"keys": 3})", "must be a list"},
    {"KeyWithoutTime", R"({"keys": [{"value": 1}]})", "key 0 has no \"time\""},
    {"TextValue", R"({"keys": [[0, 0], {"time": 1, "value": "high"}]})", "key 1: \"value\""},
    {"BadTangentText", R"({"keys": [[0, 0, "flat", 0]]})", "key 0: inTangent"},
    {"ShortList", R"({"keys": [[0]]})", "key 0: a key list holds"},
    {"OutOfOrder", R"({"keys": [[0, 0], [2, 1], [1, 3]]})", "key 2 (time 1.0"},
};

class CurveJsonErrorTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(CurveJsonErrorTest, NamesTheKeyAtFault) {
    const BrokenCase& c = GetParam();
    try {
        CurveFromJson(nlohmann::json::parse(c.json));
        // Reached when the broken text was accepted. An exception of another type is not caught
        // below and fails the test too.
        FAIL() << "read without error";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveJsonErrorTest, testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
