// The renderer: draws the frame in step 11 of the loop through its backend. It owns the
// backend; the caller owns the renderer and adds it to the FrameLoop. One exists at a time,
// reachable as Renderer::Current().
//
// A frame: every active, enabled camera in drawing order draws the mesh renderers on its
// layers that lie in its view (opaque ones grouped for the backend to batch, the groups near
// to far; transparent ones far to near), lit by the main Light; then the UI pass (UiPass) adds its
// quads; then the picture is scaled into the window and shown. Sizes come from the current Display.
// Round primitives that cover few pixels are drawn from coarser meshes (Primitives::DetailFor).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiBatch.h"

namespace Engine {

class Renderer : public FrameSystem {
public:
    // Throws std::invalid_argument without a backend, std::logic_error when another
    // Renderer exists. Reports the backend's device name to DeviceInfo.
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer in use, or none.
    static Renderer* Current();
    RenderBackend& Backend() { return *_backend; }

    // Step 11: draws the frame and shows it.
    void Present() override;

    // --- anti-aliasing ----------------------------------------------------------------------
    // Samples per pixel wanted for the scene from the next frame on (1: none; default 4).
    // The backend takes the most the GPU offers up to this; Backend().AntiAliasingInUse()
    // says what it took.
    void SetAntiAliasing(int samples);
    int AntiAliasingWanted() const { return _samples; }

    // --- screenshots ------------------------------------------------------------------------
    // The next frame's window pixels are kept, as they are shown.
    void RequestCapture() { _captureRequested = true; }
    // The kept pixels (once); none before the frame or when the backend has none to give.
    std::optional<Image> TakeCapture();

    // --- figures of the last frame (tests, benchmarks) --------------------------------------
    struct FrameStats {
        std::uint64_t frames = 0;  // frames drawn so far
        int cameras = 0;
        int drawn = 0;   // draw items over all cameras
        int culled = 0;  // left out: outside a camera's view
        int uiQuads = 0;
        int drawCalls = 0;  // as the backend submitted them (batched items count once)
        std::int64_t triangles = 0;
        double cpuMs = 0.0;   // wall time of Present on this thread: lists, backend calls, swap
        double gpuMs = -1.0;  // the GPU's time where the backend can measure it, else negative
    };
    const FrameStats& LastFrame() const { return _stats; }

    static constexpr int DefaultSamples = 4;

private:
    void DrawCameras();
    void DrawCamera(const Camera& camera, const Lighting& lighting);
    void SortOpaque();

    std::unique_ptr<RenderBackend> _backend;
    FrameStats _stats;
    int _samples = DefaultSamples;
    bool _captureRequested = false;
    std::optional<Image> _capture;
    // Per-frame scratch, kept so that steady frames do not allocate.
    std::vector<glm::mat4> _worlds;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    struct Group {
        std::uint32_t begin, end;
    };
    std::vector<Group> _groups;
    std::vector<DrawItem> _sorted;
    UiBatch _ui;
};

}  // namespace Engine
