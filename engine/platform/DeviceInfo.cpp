/*
 * Answers processor frequency and GPU name from process-wide values, where an override wins over
 * what the system or renderer supplied. The frequency is read from system files on the first query
 * without an override and then kept, even when it came out as 0.
 */
#include "engine/platform/DeviceInfo.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

std::optional<int> g_cpuOverride;
std::optional<int> g_cpuSystem;  // read on first use
std::optional<std::string> g_gpuOverride;
std::string g_gpuReported;

std::optional<long long> ReadLeadingInteger(const std::filesystem::path& file) {
    std::ifstream in(file);
    long long value = 0;
    // Zero and negative values count as unreadable, so the caller moves on to its next source.
    if (in >> value && value > 0) return value;
    return std::nullopt;
}

// "cpu MHz\t\t: 2445.414" of the first processor listed.
std::optional<int> ReadCpuInfoMHz(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) return std::nullopt;
        std::istringstream value(line.substr(colon + 1));
        double mhz = 0.0;
        // Drops the fraction: 2445.414 becomes 2445.
        if (value >> mhz && mhz > 0.0) return static_cast<int>(mhz);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int DeviceInfo::ReadProcessorFrequencyMHz(const std::filesystem::path& root) {
    const std::filesystem::path sys = root / "sys/devices/system/cpu";
    // The first path with a positive value wins; 2400000 kHz gives 2400 MHz.
    for (const char* file : {"cpu0/cpufreq/cpuinfo_max_freq", "cpufreq/policy0/cpuinfo_max_freq"})
        if (auto kHz = ReadLeadingInteger(sys / file)) return static_cast<int>(*kHz / 1000);
    return ReadCpuInfoMHz(root / "proc/cpuinfo").value_or(0);
}

int DeviceInfo::ProcessorFrequencyMHz() {
    // Checked ahead of the stored reading and never written into it, so clearing the override
    // brings the system's value back.
    if (g_cpuOverride) return *g_cpuOverride;
    if (!g_cpuSystem) g_cpuSystem = ReadProcessorFrequencyMHz("/");
    return *g_cpuSystem;
}

std::string DeviceInfo::GraphicsDeviceName() {
    return g_gpuOverride.value_or(g_gpuReported);
}

void DeviceInfo::OverrideProcessorFrequencyMHz(std::optional<int> mhz) {
    g_cpuOverride = mhz;
}
void DeviceInfo::OverrideGraphicsDeviceName(std::optional<std::string> name) {
    g_gpuOverride = std::move(name);
}
void DeviceInfo::SetReportedGraphicsDeviceName(std::string name) {
    g_gpuReported = std::move(name);
}

}  // namespace Engine
