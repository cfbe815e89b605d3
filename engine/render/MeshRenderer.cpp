/*
 * Mirrors each renderer's enabled state in one shared list; removal does nothing for a renderer
 * already out, so destruction may follow OnDisable.
 */
#include "engine/render/MeshRenderer.h"

namespace Engine {
namespace {
EnabledList<MeshRenderer>& Renderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() {
    Renderers().Remove(_listSlot);
}

void MeshRenderer::OnEnable() {
    Renderers().Add(this, _listSlot);
}

void MeshRenderer::OnDisable() {
    Renderers().Remove(_listSlot);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers().Items();
}

}  // namespace Engine
