// Device information: where the processor frequency comes from, and what overrides it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/null/NullRenderBackend.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"
#include "support/TempFolder.h"

namespace {

using Engine::DeviceInfo;
namespace fs = std::filesystem;

// A temporary folder takes the place of the system root, so the results do not depend on the
// machine running the tests.
class FakeSystem : public testing::Test {
protected:
    void Write(const fs::path& relative, const std::string& text) {
        // An ofstream creates no folders, so the parents come first. The temporary stream closes
        // at the end of its statement, which puts the text on disk before a reader opens it.
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    TestSupport::TempFolder folder{"tr-device"};
    // Refers into `folder`, which therefore has to be declared first.
    const fs::path& root = folder.path;
};

// The two processors differ, so taking the last or the fastest one would show.
const char* const CpuInfo =
    "processor\t: 0\nmodel name\t: Some CPU\ncpu MHz\t\t: 2445.414\n\n"
    "processor\t: 1\nmodel name\t: Some CPU\ncpu MHz\t\t: 3100.000\n";

TEST_F(FakeSystem, TakesTheFirstProcessorsHighestFrequencyFromSysfs) {
    Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "2841600\n");
    Write("sys/devices/system/cpu/cpu1/cpufreq/cpuinfo_max_freq", "3200000\n");
    Write("proc/cpuinfo", CpuInfo);
    // Sysfs counts in kHz: 2841600 / 1000 = 2841.6, and the fraction is dropped. The other sources
    // would give 3200 or 2445.
    EXPECT_EQ(DeviceInfo::ReadProcessorFrequencyMHz(root), 2841);
}

TEST_F(FakeSystem, FallsBackToTheFirstProcessorOfCpuinfo) {
    Write("proc/cpuinfo", CpuInfo);
    EXPECT_EQ(DeviceInfo::ReadProcessorFrequencyMHz(root), 2445);
}

TEST_F(FakeSystem, SaysZeroWhenTheSystemTellsNothingUsable) {
    EXPECT_EQ(DeviceInfo::ReadProcessorFrequencyMHz(root), 0);
    // Both files now exist, but one holds no number and the other has no "cpu MHz" line.
    Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "unknown\n");
    Write("proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 48.00\n");
    EXPECT_EQ(DeviceInfo::ReadProcessorFrequencyMHz(root), 0);
}

TEST(DeviceInfo, OverridesWinAndTheGpuNameIsEmptyHeadless) {
    {
        // The block ends the renderer before a device name is reported by hand below.
        Engine::Renderer renderer(std::make_unique<Engine::NullRenderBackend>());
        EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "");
    }
    DeviceInfo::SetReportedGraphicsDeviceName("llvmpipe");
    DeviceInfo::OverrideGraphicsDeviceName("Mali-G71 MP20");
    DeviceInfo::OverrideProcessorFrequencyMHz(2349);
    EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "Mali-G71 MP20");
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), 2349);

    // Clearing the overrides gives the reported name and the system's frequency back.
    DeviceInfo::OverrideGraphicsDeviceName(std::nullopt);
    DeviceInfo::OverrideProcessorFrequencyMHz(std::nullopt);
    EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "llvmpipe");
    // Compared with a direct read of the real root, since the value differs between machines.
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), DeviceInfo::ReadProcessorFrequencyMHz("/"));
}

}  // namespace
