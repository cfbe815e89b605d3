// Frame statistics (the game's --stats): the wall time of whole frames, as percentiles over a
// window of frames, the time of each of the eleven steps, and per-frame figures the caller
// adds (draws, triangles, allocations). A FrameProbe: set it on the FrameLoop for as long as
// it lives. Figures are added before the first frame; recording a frame allocates nothing.
//
//     FrameStats stats;
//     stats.AddFigure("draws", [&] { return renderer.LastFrame().drawCalls; });
//     loop.SetProbe(&stats);
//     ...
//     std::fputs(stats.Report("whole run").c_str(), stderr);
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/FrameLoop.h"

namespace Engine {

class FrameStats : public FrameProbe {
public:
    // Read once at the end of every frame.
    using Sample = std::function<double()>;
    enum class Kind {
        PerFrame,      // the value the frame had (draws in the last frame)
        RunningTotal,  // a count since the start; the frame's share is its increase
    };

    FrameStats();

    // --- set-up ---------------------------------------------------------------------------
    // A figure reported as its mean and maximum per frame.
    void AddFigure(std::string name, Sample sample, Kind kind = Kind::PerFrame);
    // A line added to every report (peak memory, say), made when the report is.
    void AddLine(std::function<std::string()> line);
    // Every `seconds` of wall time, at the end of a frame: `report` runs (typically printing
    // Report and calling Reset). 0 or less: never.
    void ReportEvery(double seconds, std::function<void()> report);

    // --- the probe ------------------------------------------------------------------------
    void FrameBegins() override;
    void StepEnds(FrameStep step) override;

    // --- results of the window since the start or the last Reset --------------------------
    std::uint64_t Frames() const { return _frames; }
    // Frame wall time in milliseconds below which `fraction` (0..1) of the frames fall,
    // within 2 %; 0 without frames.
    double FrameMsAt(double fraction) const;
    double FrameMsMax() const { return _frameMax * 1e3; }
    double StepMsMean(FrameStep step) const;
    double StepMsMax(FrameStep step) const;
    // Mean and maximum per frame of a figure, by name; 0 for an unknown one.
    double FigureMean(std::string_view name) const;
    double FigureMax(std::string_view name) const;

    // The window's figures as lines of text, headed by `title`.
    std::string Report(std::string_view title) const;
    // Starts a new window; running totals carry on from where they are.
    void Reset();

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int Buckets = 1024;  // frame times from 1 us, 2 % apart

    struct Figure {
        std::string name;
        Sample sample;
        Kind kind;
        double last = 0.0;
        double sum = 0.0;
        double max = 0.0;
    };
    const Figure* FindFigure(std::string_view name) const;
    void FrameEnds(Clock::time_point now);

    std::array<std::uint32_t, Buckets> _histogram{};
    std::array<double, FrameStepCount> _stepSum{};
    std::array<double, FrameStepCount> _stepMax{};
    std::vector<Figure> _figures;
    std::vector<std::function<std::string()>> _lines;
    std::uint64_t _frames = 0;
    double _frameMax = 0.0;
    double _windowSeconds = 0.0;  // wall time of the frames in the window
    Clock::time_point _frameStart, _stepStart, _windowStart;
    double _reportEvery = 0.0;
    std::function<void()> _report;
};

}  // namespace Engine
