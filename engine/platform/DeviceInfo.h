// Device information: processor frequency and GPU name, as the system reports them or as the
// command line overrides them (--cpu-mhz, --gpu-name) for tests. Process-wide.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class DeviceInfo {
public:
    // --- queries (game code) ----------------------------------------------------------------
    // MHz: the override, else the highest frequency of the first processor as the system
    // reports it (read once), 0 when the system does not tell.
    static int ProcessorFrequencyMHz();
    // The override, else the name the renderer reported (the GL renderer text); empty while
    // no GPU is in use (headless).
    static std::string GraphicsDeviceName();

    // --- set-up (shell and backends) --------------------------------------------------------
    static void OverrideProcessorFrequencyMHz(std::optional<int> mhz);
    static void OverrideGraphicsDeviceName(std::optional<std::string> name);
    static void SetReportedGraphicsDeviceName(std::string name);

    // Reads the frequency below a file-system root ("/" on the device): the cpufreq maximum of
    // cpu0 (kHz in sysfs), else the first "cpu MHz" line of /proc/cpuinfo; 0 when neither.
    static int ReadProcessorFrequencyMHz(const std::filesystem::path& root);
};

}  // namespace Engine
