// The headless renderer backend: keeps no GPU and shows nothing. By default it tells the
// renderer to skip building draw lists, so headless frames cost nothing to draw; with
// recording on it keeps a summary of the last frame, for tests of what would be drawn.
#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/UiBatch.h"

namespace Engine {

class NullRenderBackend : public RenderBackend {
public:
    struct RecordedItem {
        const Mesh* mesh;
        glm::vec3 position;  // world position of the model's origin
        glm::vec4 color;
    };
    struct RecordedPass {
        ClearFlags clearFlags;
        Color clearColor;
        Lighting lighting;
        std::vector<RecordedItem> opaque;
        std::vector<RecordedItem> transparent;
    };
    struct RecordedFrame {
        FrameSetup setup;
        std::vector<RecordedPass> passes;
        std::vector<UiVertex> uiVertices;
        std::vector<UiBatch::Run> uiRuns;
    };

    explicit NullRenderBackend(bool record = false) : _record(record) {}

    std::string_view Name() const override { return "null"; }
    std::string DeviceName() const override { return {}; }
    bool DrawsFrames() const override { return _record; }

    void BeginFrame(const FrameSetup& setup) override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawUi(const UiBatch& batch) override;
    void EndFrame() override {}
    bool CaptureWindow(Image&) override { return false; }
    void Present() override { ++_presented; }

    // The last frame begun (with recording on).
    const RecordedFrame& LastFrame() const { return _frame; }
    std::uint64_t PresentedCount() const { return _presented; }

private:
    bool _record;
    RecordedFrame _frame;
    std::uint64_t _presented = 0;
};

}  // namespace Engine
