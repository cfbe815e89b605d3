// The trace: off until opened and silent then, one JSON line per event stamped with the frame
// clock, values written as JSON reads them back (texts escaped, no NaN), each line on disk as
// soon as it is written, and a file it cannot write named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "engine/trace/Trace.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Trace;
using TestSupport::ReadBytes;

// Tests of the trace share one temporary folder, which each test gets afresh as a member of its
// fixture.
class TraceTest : public TestSupport::WorldFixture {
protected:
    // Gives the same path on each call, so a test that opens twice writes to the same file.
    std::filesystem::path File() const { return _folder / "trace.jsonl"; }
    TestSupport::TempFolder _folder{"trace-test"};
};

TEST_F(TraceTest, IsOffUntilOpenedAndWritesNothingThen) {
    EXPECT_FALSE(Trace::IsOn());
    // Comes before the file is opened, so neither this event nor the one after closing may turn up
    // in the bytes read at the end.
    Trace::Write("ignored", {{"n", 1}});
    Trace::Open(File());
    EXPECT_TRUE(Trace::IsOn());
    Trace::Close();
    EXPECT_FALSE(Trace::IsOn());
    Trace::Write("ignored too");
    EXPECT_EQ(ReadBytes(File()), "");
}

TEST_F(TraceTest, EachEventIsALineStampedWithTheFrameAndTheGameTime) {
    Trace::Open(File());
    Trace::Write("before");
    // Three frames move the game time to 0.1, so a frame here lasts a thirtieth of a second.
    Frames(3);
    Trace::Write("payout", {{"rank", 0}, {"money", 300}});
    EXPECT_EQ(ReadBytes(File()),
              "{\"frame\":0,\"time\":0.000000,\"event\":\"before\"}\n"
              "{\"frame\":3,\"time\":0.100000,\"event\":\"payout\",\"rank\":0,\"money\":300}\n")
        << "on disk before the trace is closed";
}

// The texts in these cases are views of string literals, which live as long as the program, so the
// views stay valid.
struct ValueCase {
    const char* name;
    Trace::Value value;
    const char* written;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

const ValueCase Values[] = {
    {"Whole", std::int64_t{-42}, "-42"},
    {"Real", 1.0 / 3.0, "0.3333"},
    {"RealRoundedToZeroFromBelow", -0.00001, "0.0000"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "null"},
    {"Infinite", std::numeric_limits<double>::infinity(), "null"},
    {"Flag", true, "true"},
    {"Text", std::string_view("Runner2"), "\"Runner2\""},
    {"TextToEscape", std::string_view("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\""},
    {"Position", glm::vec3(1.5f, -2.0f, 0.25f), "[1.5000,-2.0000,0.2500]"},
};

// The parameter comes through WithParamInterface because TraceTest already brings testing::Test;
// TestWithParam would bring it a second time.
class TraceValue : public TraceTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(TraceValue, IsWrittenAsJsonReadsIt) {
    const ValueCase& c = GetParam();
    Trace::Open(File());
    // Unpacks the variant, so that Write is given a plain double, bool or text as a caller would
    // pass it.
    std::visit([](auto v) { Trace::Write("e", {{"v", v}}); }, c.value);
    Trace::Close();
    const std::string line = ReadBytes(File());
    EXPECT_EQ(line, "{\"frame\":0,\"time\":0.000000,\"event\":\"e\",\"v\":" +
                        std::string(c.written) + "}\n");
    // The third argument turns exceptions off: a line that is not JSON comes back as a discarded
    // value, which fails the check instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceValue, testing::ValuesIn(Values),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, OpeningAgainStartsTheFileAfresh) {
    Trace::Open(File());
    Trace::Write("first");
    // Opens again without closing first; only the event written after this may remain.
    Trace::Open(File());
    Trace::Write("second");
    Trace::Close();
    EXPECT_EQ(ReadBytes(File()), "{\"frame\":0,\"time\":0.000000,\"event\":\"second\"}\n");
}

TEST_F(TraceTest, AFailedWriteStopsTheTraceAndClosingSaysWhy) {
    Trace::Open(File());
    Trace::Write("fits");
    EXPECT_FALSE(Trace::HasFailed());
    {
        // Leaves room for ten more bytes, fewer than the next line needs, so its write fails. The
        // limit ends with this block.
        const TestSupport::FullDisk full(ReadBytes(File()).size() + 10);
        Trace::Write("does not fit");
    }
    EXPECT_TRUE(Trace::HasFailed());
    EXPECT_FALSE(Trace::IsOn()) << "a trace with a gap would mislead";
    Trace::Write("after");
    // Closing hands over the failure once. A second close returns nothing, and neither does one
    // after a new opening, so an old failure does not cling to a later trace.
    const std::optional<std::string> failure = Trace::Close();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "cannot write the trace file " + File().string() + ": File too large");
    EXPECT_EQ(Trace::Close(), std::nullopt) << "said once";
    Trace::Open(File());
    EXPECT_EQ(Trace::Close(), std::nullopt) << "a whole trace";
}

TEST_F(TraceTest, AFileThatCannotBeWrittenIsNamedAndLeavesTheTraceOff) {
    // The parent folder does not exist, so the file cannot be created.
    const auto file = _folder / "no-folder" / "trace.jsonl";
    try {
        Trace::Open(file);
        FAIL() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Trace::IsOn());
}

}  // namespace
