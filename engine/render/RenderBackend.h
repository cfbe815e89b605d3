// The renderer backend contract: what every backend (GLES 3, null) provides. The Renderer
// owns its backend and calls it on the main thread, once a frame, in this order:
//
//   BeginFrame(setup)          the picture of setup.screenSize starts out black; it is
//                              multisampled as setup.samples asks, where the GPU can
//   DrawCamera(pass) ...       each camera in drawing order; clears as its flags say, draws
//                              opaque items with depth test, then transparent ones blended
//   DrawUi(batch)              the UI quads over the scene, blended, in screen pixels
//   EndFrame()                 the picture is scaled into setup.pictureRect of the window;
//                              the rest of the window is black
//   CaptureWindow(image)       optional: the window's pixels as they will be shown
//   Present()                  shows the frame (swaps buffers); paces nothing itself
//
// Backends that draw nothing (DrawsFrames() false) get only BeginFrame, EndFrame and Present.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/RenderFrame.h"

namespace Engine {

struct Image;
class UiBatch;

// What the last frame asked of the GPU: draw calls and triangles submitted, and the GPU's own
// time for the frame where the backend can measure it (a timer query), else negative.
struct BackendFigures {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    double gpuMs = -1.0;
};

// Samples per pixel the scene is drawn with (1: none), the most the GPU offers (1 where it
// offers none, or draws nothing), and why fewer than wanted are used, if they are.
struct AntiAliasing {
    int samples = 1;
    int maxSamples = 1;
    std::string limit;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // "gles3", "null": for logs and tests.
    virtual std::string_view Name() const = 0;
    // The graphics device's name (the GL renderer text); empty without a GPU.
    virtual std::string DeviceName() const = 0;
    // False when drawing calls would do nothing; the renderer then skips building them.
    virtual bool DrawsFrames() const = 0;

    virtual void BeginFrame(const FrameSetup& setup) = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    virtual void DrawUi(const UiBatch& batch) = 0;
    virtual void EndFrame() = 0;
    // The whole window, top row first; false when the backend has no pixels to give.
    virtual bool CaptureWindow(Image& out) = 0;
    virtual void Present() = 0;

    // Of the frame last ended; backends that draw nothing report nothing.
    virtual BackendFigures LastFigures() const { return {}; }
    // Whether LastFigures can carry the GPU's time (a timer query), and whether it does:
    // the queries cost the driver work every frame, so they run only while asked for.
    virtual bool MeasuresGpuTime() const { return false; }
    virtual void SetGpuTiming(bool on) { (void)on; }
    // The anti-aliasing of the frame last begun, for --stats and logs.
    virtual AntiAliasing AntiAliasingInUse() const { return {}; }
};

}  // namespace Engine
