/*
 * Times frames and their steps with a steady clock and sums them up over a window. StepEnds
 * charges the time since the previous mark to a step, and the End step closes the frame through
 * FrameEnds. Frame times go into a histogram of logarithmic buckets, so percentiles need no list
 * of frames. Report reads the sums, and Reset clears them for the next window.
 */
#include "engine/loop/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr double Ratio = 1.02;

// Bucket b covers 1.02^(b-1) to 1.02^b microseconds: 1 ms gives floor(348.8) + 1 = 349, whose
// middle reads back as about 0.9935 ms. The last bucket, 1023, takes everything longer and must
// stay Buckets - 1.
int BucketOf(double seconds) {
    const double us = seconds * 1e6;
    // Written as a negation so that NaN also lands in bucket 0.
    if (!(us >= 1.0)) return 0;
    const double b = std::floor(std::log(us) / std::log(Ratio)) + 1.0;
    return static_cast<int>(std::min(b, 1023.0));
}

// The middle of a bucket, in seconds (bucket 0 holds everything under 1 us).
double BucketSeconds(int bucket) {
    if (bucket == 0) return 0.5e-6;
    return std::pow(Ratio, static_cast<double>(bucket) - 0.5) * 1e-6;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

FrameStats::FrameStats() {
    _frameStart = _stepStart = _windowStart = Clock::now();
}

void FrameStats::AddFigure(std::string name, Sample sample, Kind kind) {
    Figure f{std::move(name), std::move(sample), kind};
    // Takes the starting count now, so the first frame is not charged with everything counted
    // before.
    if (kind == Kind::RunningTotal) f.last = f.sample();
    _figures.push_back(std::move(f));
}

void FrameStats::AddLine(std::function<std::string()> line) {
    _lines.push_back(std::move(line));
}

void FrameStats::ReportEvery(double seconds, std::function<void()> report) {
    _reportEvery = seconds;
    _report = std::move(report);
}

void FrameStats::FrameBegins() {
    _frameStart = _stepStart = Clock::now();
}

void FrameStats::StepEnds(FrameStep step) {
    const Clock::time_point now = Clock::now();
    const int i = static_cast<int>(step);
    const double took = Seconds(now - _stepStart);
    _stepSum[i] += took;
    _stepMax[i] = std::max(_stepMax[i], took);
    // The next step starts at the same reading, so a frame's step times add up to its whole time.
    _stepStart = now;
    if (step == FrameStep::End) FrameEnds(now);
}

void FrameStats::FrameEnds(Clock::time_point now) {
    const double took = Seconds(now - _frameStart);
    ++_histogram[BucketOf(took)];
    _frameMax = std::max(_frameMax, took);
    _windowSeconds += took;
    ++_frames;
    for (Figure& f : _figures) {
        const double value = f.sample();
        // A running total going from 120 to 150 gives this frame a share of 30.
        const double share = f.kind == Kind::RunningTotal ? value - f.last : value;
        f.last = value;
        f.sum += share;
        f.max = std::max(f.max, share);
    }
    // Runs last, so the frame is fully counted before the report may call Reset. Only Reset moves
    // _windowStart; without it, the report runs again at the end of each later frame.
    if (_report && _reportEvery > 0.0 && Seconds(now - _windowStart) >= _reportEvery) _report();
}

double FrameStats::FrameMsAt(double fraction) const {
    if (_frames == 0) return 0.0;
    // For 200 frames and 0.95 this is 190: the answer is the first bucket where the running count
    // reaches 190. A bucket's middle can lie above the longest frame, hence the cap at _frameMax.
    const double wanted = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(_frames);
    std::uint64_t seen = 0;
    for (int b = 0; b < Buckets; ++b) {
        seen += _histogram[b];
        if (seen > 0 && static_cast<double>(seen) >= wanted)
            return std::min(BucketSeconds(b), _frameMax) * 1e3;
    }
    return FrameMsMax();
}

double FrameStats::StepMsMean(FrameStep step) const {
    return _frames ? _stepSum[static_cast<int>(step)] / static_cast<double>(_frames) * 1e3 : 0.0;
}

double FrameStats::StepMsMax(FrameStep step) const {
    return _stepMax[static_cast<int>(step)] * 1e3;
}

const FrameStats::Figure* FrameStats::FindFigure(std::string_view name) const {
    // The first match wins, so figure names should be unique.
    for (const Figure& f : _figures)
        if (f.name == name) return &f;
    return nullptr;
}

double FrameStats::FigureMean(std::string_view name) const {
    const Figure* f = FindFigure(name);
    return f && _frames ? f->sum / static_cast<double>(_frames) : 0.0;
}

double FrameStats::FigureMax(std::string_view name) const {
    const Figure* f = FindFigure(name);
    return f ? f->max : 0.0;
}

std::string FrameStats::Report(std::string_view title) const {
    std::string out = fmt::format("stats ({}): {} frames in {:.3f} s of frame time\n", title,
                                  _frames, _windowSeconds);
    out += fmt::format("  frame ms: p50 {:.3f}  p95 {:.3f}  p99 {:.3f}  max {:.3f}\n",
                       FrameMsAt(0.50), FrameMsAt(0.95), FrameMsAt(0.99), FrameMsMax());
    out += "  step ms, mean / max:";
    for (int i = 0; i < FrameStepCount; ++i) {
        const auto step = static_cast<FrameStep>(i);
        // Starts a new row every four entries, so the eleven steps fill rows of four, four and
        // three.
        out += fmt::format("{}{} {:.3f} / {:.3f}", i % 4 == 0 ? "\n    " : "   ",
                           FrameStepName(step), StepMsMean(step), StepMsMax(step));
    }
    out += "\n";
    if (!_figures.empty()) {
        out += "  per frame, mean / max:";
        for (std::size_t i = 0; i < _figures.size(); ++i)
            out += fmt::format("{}{} {:.2f} / {:.2f}", i % 4 == 0 ? "\n    " : "   ",
                               _figures[i].name, FigureMean(_figures[i].name), _figures[i].max);
        out += "\n";
    }
    for (const auto& line : _lines) out += "  " + line() + "\n";
    return out;
}

void FrameStats::Reset() {
    _histogram.fill(0);
    _stepSum.fill(0.0);
    _stepMax.fill(0.0);
    // Leaves last untouched, so the next share is still measured from the previous frame.
    for (Figure& f : _figures) f.sum = f.max = 0.0;
    _frames = 0;
    _frameMax = 0.0;
    _windowSeconds = 0.0;
    _windowStart = Clock::now();
}

}  // namespace Engine
