/*
 * Copies what the renderer submits into a single frame record: BeginFrame empties it, DrawCamera
 * appends one pass per call, and DrawUi replaces the UI lists.
 */
#include "engine/backends/null/NullRenderBackend.h"

namespace Engine {
namespace {
std::vector<NullRenderBackend::RecordedItem> Record(std::span<const DrawItem> items) {
    std::vector<NullRenderBackend::RecordedItem> out;
    out.reserve(items.size());
    // Column 3 of the model matrix is its translation; the mesh is kept as a bare pointer, not
    // owned.
    for (const DrawItem& i : items) out.push_back({i.mesh, glm::vec3(i.model[3]), i.color});
    return out;
}
}  // namespace

void NullRenderBackend::BeginFrame(const FrameSetup& setup) {
    _frame = {};
    _frame.setup = setup;
}

void NullRenderBackend::DrawCamera(const CameraPass& pass) {
    _frame.passes.push_back({pass.clearFlags, pass.clearColor, pass.lighting, Record(pass.opaque),
                             Record(pass.transparent)});
}

void NullRenderBackend::DrawUi(const UiBatch& batch) {
    _frame.uiVertices = batch.Vertices();
    _frame.uiRuns = batch.Runs();
}

}  // namespace Engine
