// Release notices for the GPU copies of meshes and textures. A renderer backend that keeps
// copies listens; meshes and textures draw their ids here and announce their end, so a
// backend never holds a copy of something gone. Main thread only.
#pragma once

#include <cstdint>

namespace Engine {

class GpuResourceListener {
public:
    virtual ~GpuResourceListener() = default;
    virtual void OnMeshReleased(std::uint64_t id) = 0;
    virtual void OnTextureReleased(std::uint64_t id) = 0;
};

class GpuResources {
public:
    // At most one listener; nullptr removes it.
    static void SetListener(GpuResourceListener* listener);
    static GpuResourceListener* Listener();

    // A process-unique id, never 0.
    static std::uint64_t NextId();
    static void MeshReleased(std::uint64_t id);
    static void TextureReleased(std::uint64_t id);
};

}  // namespace Engine
