/*
 * Lists a renderer for All() while it is enabled, with _listSlot handed to every Join and Leave.
 */
#include "engine/render/MeshRenderer.h"

namespace Engine {

// Leaves here too, lest All() hand out a dangling pointer.
MeshRenderer::~MeshRenderer() {
    EnabledList<MeshRenderer>::Leave(_listSlot);
}

void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>::Join(*this, _listSlot);
}

void MeshRenderer::OnDisable() {
    EnabledList<MeshRenderer>::Leave(_listSlot);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return EnabledList<MeshRenderer>::Listed();
}

}  // namespace Engine
