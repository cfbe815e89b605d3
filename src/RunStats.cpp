/*
 * Collects per-frame figures in an Engine::FrameStats and prints them to standard error. The
 * constructor picks the figures once, by what the current renderer and HeapCounter offer at that
 * moment, then hands `_stats` to the loop as its probe. The figures look up the current renderer
 * each time they are asked and keep no pointer to it. The destructor undoes this in turn: it
 * detaches the probe, switches GPU timing and heap counting off, and prints what remains.
 */
#include "src/RunStats.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/Renderer.h"
#include "src/HeapCounter.h"

namespace {

const Engine::Renderer::FrameStats* LastDrawn() {
    const Engine::Renderer* renderer = Engine::Renderer::Current();
    return renderer ? &renderer->LastFrame() : nullptr;
}

// What the renderer smooths edges with, and why not more where the GPU holds it back.
std::string AntiAliasingLine() {
    Engine::Renderer* renderer = Engine::Renderer::Current();
    if (!renderer || !renderer->Backend().DrawsFrames())
        return "anti-aliasing none (nothing is drawn)";
    const Engine::AntiAliasing a = renderer->Backend().AntiAliasingInUse();
    // One sample or fewer reads as "none"; 4 samples read "anti-aliasing 4x multisampling". A
    // limit is added in brackets in either case.
    std::string line = a.samples > 1 ? fmt::format("anti-aliasing {}x multisampling", a.samples)
                                     : std::string("anti-aliasing none");
    if (!a.limit.empty()) line += " (" + a.limit + ")";
    return line;
}

}  // namespace

RunStats::RunStats(Engine::FrameLoop& loop, double everySeconds) : _loop(loop) {
    using Kind = Engine::FrameStats::Kind;
    _stats.AddFigure("draws", [] {
        const auto* f = LastDrawn();
        return f ? static_cast<double>(f->drawCalls) : 0.0;
    });
    _stats.AddFigure("triangles", [] {
        const auto* f = LastDrawn();
        return f ? static_cast<double>(f->triangles) : 0.0;
    });
    _stats.AddFigure("draw ms", [] {
        const auto* f = LastDrawn();
        return f ? f->cpuMs : 0.0;
    });
    // The GPU's own time where the driver can measure it; "draw ms" is the renderer's time on
    // this thread either way.
    Engine::Renderer* renderer = Engine::Renderer::Current();
    if (renderer && renderer->Backend().MeasuresGpuTime()) {
        renderer->Backend().SetGpuTiming(true);
        _stats.AddFigure("gpu ms", [] {
            const auto* f = LastDrawn();
            // A negative gpuMs is shown as 0, as is a missing renderer.
            return f && f->gpuMs >= 0.0 ? f->gpuMs : 0.0;
        });
    }
    if (HeapCounter::Available()) {
        HeapCounter::SetCounting(true);
        // Count() only grows and is never set back, so it is added as a running total and not as a
        // frame's own value.
        _stats.AddFigure(
            "allocations", [] { return static_cast<double>(HeapCounter::Count()); },
            Kind::RunningTotal);
    }
    _stats.AddLine([] {
        std::string line = fmt::format(
            "peak resident memory {:.1f} MB",
            static_cast<double>(Engine::ProcessMemory::PeakResidentBytes()) / (1024.0 * 1024.0));
        if (!HeapCounter::Available()) line += "; allocations not counted in this build";
        return line;
    });
    _stats.AddLine(AntiAliasingLine);
    // The first report is "window 1"; the reset after it keeps one window's frames out of the
    // next.
    _stats.ReportEvery(everySeconds, [this] {
        std::fputs(_stats.Report(fmt::format("window {}", ++_windows)).c_str(), stderr);
        _stats.Reset();
    });
    _loop.SetProbe(&_stats);
}

RunStats::~RunStats() {
    // The loop holds the address of `_stats`, so it has to let go before that member is destroyed;
    // the loop must outlive this object.
    _loop.SetProbe(nullptr);
    if (Engine::Renderer* renderer = Engine::Renderer::Current())
        renderer->Backend().SetGpuTiming(false);
    HeapCounter::SetCounting(false);
    // With no window printed nothing was ever reset, so the report covers the whole run.
    std::fputs(_stats.Report(_windows ? "last window" : "whole run").c_str(), stderr);
}
