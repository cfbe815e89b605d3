// Replays the regression corpus (tests/fuzz/corpus/TARGET/*) through the fuzz entry points
// in the ordinary build: inputs that once crashed a parser, and the seeds, must pass here
// under the sanitizers of the debug build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Content.h"
#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// The entries point the content root where their inputs expect it and switch logging off;
// the test main resets both after every test.
class CorpusReplayTest : public testing::TestWithParam<Fuzz::Target> {};

TEST_P(CorpusReplayTest, EveryInputPasses) {
    const fs::path folder = fs::path(TR_FUZZ_CORPUS_DIR) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << "no corpus for the target at " << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << folder << " holds no input";
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, testing::ValuesIn(Fuzz::Targets()),
                         [](const testing::TestParamInfo<Fuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
