/*
 * Holds the one registered listener, without owning it, and the counter behind the ids; a release
 * notice is passed straight to the listener, or dropped when none is set.
 */
#include "engine/render/GpuResources.h"

namespace Engine {
namespace {
GpuResourceListener* g_listener = nullptr;
std::uint64_t g_nextId = 1;
}  // namespace

void GpuResources::SetListener(GpuResourceListener* listener) {
    g_listener = listener;
}
GpuResourceListener* GpuResources::Listener() {
    return g_listener;
}
std::uint64_t GpuResources::NextId() {
    return g_nextId++;
}

void GpuResources::MeshReleased(std::uint64_t id) {
    if (g_listener) g_listener->OnMeshReleased(id);
}

void GpuResources::TextureReleased(std::uint64_t id) {
    if (g_listener) g_listener->OnTextureReleased(id);
}

}  // namespace Engine
