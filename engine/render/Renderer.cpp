#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiPass.h"

namespace Engine {
namespace {

Renderer* g_renderer = nullptr;

// The six planes of a view (normals inward), from projection * view.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so row i gathers element i of each column. In clip space a visible
        // point has -w <= x <= w, and the same for y and z; row(3) + row(0) dotted with the point
        // is w + x, which is not negative on the inner side of the left plane.
        const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        // Unit normals turn the dot product in Overlaps into a distance in world units, which can
        // be compared with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards drawing: a sphere just outside a corner of the view can pass all six tests,
    // while one that reaches inside is kept.
    bool Overlaps(glm::vec3 center, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// The radius that picks a round primitive's level of detail. Its corners show around the
// round part only: a cylinder or capsule counts as wide as that part (measured as a ball's
// bounds are), so a long thin post is drawn as coarse as a thin ball, not as one as tall.
float RoundRadius(PrimitiveType type, const glm::mat4& model, float boundsRadius) {
    if (type != PrimitiveType::Cylinder && type != PrimitiveType::Capsule) return boundsRadius;
    // Columns 0 and 2 hold the x and z axes, so their lengths are the scale across the round part.
    // A post scaled (0.1, 5, 0.1) gets 0.866 * 0.1, about 0.087, however tall it is.
    const float across =
        std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    return std::min(boundsRadius, glm::length(glm::vec3(0.5f)) * across);
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {
    if (!_backend) throw std::invalid_argument("a renderer needs a backend");
    if (g_renderer) throw std::logic_error("a Renderer exists already");
    g_renderer = this;
    DeviceInfo::SetReportedGraphicsDeviceName(_backend->DeviceName());
    // Room for a busy screen's UI (some hundreds of quads): a screen that shows more than the
    // ones before it then costs its first frame nothing.
    if (_backend->DrawsFrames()) _ui.Reserve(1024, 128);
}

Renderer::~Renderer() {
    if (g_renderer == this) g_renderer = nullptr;
    DeviceInfo::SetReportedGraphicsDeviceName("");
}

Renderer* Renderer::Current() {
    return g_renderer;
}

void Renderer::SetAntiAliasing(int samples) {
    _samples = std::max(samples, 1);
}

std::optional<Image> Renderer::TakeCapture() {
    // A moved-from optional still counts as filled, so exchange empties it and a second call
    // returns none.
    return std::exchange(_capture, std::nullopt);
}

void Renderer::Present() {
    const auto started = std::chrono::steady_clock::now();
    const Display* display = Display::Current();
    FrameSetup setup;
    setup.screenSize = display ? display->ScreenSize() : Display::DefaultSize;
    setup.windowSize = display ? display->WindowSize() : setup.screenSize;
    setup.pictureRect =
        display ? display->PictureRect() : PixelRect{0, 0, setup.windowSize.x, setup.windowSize.y};
    setup.samples = _samples;
    setup.itemRoom = MeshRenderer::All().capacity();

    const std::uint64_t frames = _stats.frames + 1;
    _stats = {};
    _stats.frames = frames;

    _backend->BeginFrame(setup);
    if (_backend->DrawsFrames()) {
        DrawCameras();
        _ui.Clear({0.0f, 0.0f, static_cast<float>(setup.screenSize.x),
                   static_cast<float>(setup.screenSize.y)});
        UiPass::DrawAll(_ui);
        _stats.uiQuads = static_cast<int>(_ui.QuadCount());
        _backend->DrawUi(_ui);
    }
    _backend->EndFrame();
    if (_captureRequested) {
        _captureRequested = false;
        Image image;
        if (_backend->CaptureWindow(image)) _capture = std::move(image);
    }
    _backend->Present();
    const BackendFigures figures = _backend->LastFigures();
    _stats.drawCalls = figures.drawCalls;
    _stats.triangles = figures.triangles;
    _stats.gpuMs = figures.gpuMs;
    _stats.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

void Renderer::DrawCameras() {
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::All();
    // Room for as many as the list has room for: renderers enabled mid-race (a board shown)
    // then cost the frames nothing, until the list itself must grow.
    for (auto* items : {&_opaque, &_transparent, &_sorted}) items->reserve(renderers.capacity());
    _groups.reserve(renderers.capacity());
    _worlds.reserve(renderers.capacity());
    _worlds.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i)
        _worlds[i] = renderers[i]->GetTransform().LocalToWorld();

    Lighting lighting;
    if (const Light* light = Light::Main()) {
        lighting.hasLight = true;
        lighting.direction = light->Direction();
        lighting.color = Rgb(light->color) * light->intensity;
        lighting.ambient = Rgb(light->ambientColor);
    } else {
        lighting.ambient = Rgb(Light::DefaultAmbient);
    }
    for (const Camera* camera : Camera::AllCameras()) {
        DrawCamera(*camera, lighting);
        ++_stats.cameras;
    }
}

// Opaque items go in groups that one instanced draw can take (same mesh, shading and
// lighting), each group near to far, and the groups near to far by their nearest item, so
// that the depth test spares the fragments behind what is drawn first.
void Renderer::SortOpaque() {
    auto sameGroup = [](const DrawItem& a, const DrawItem& b) {
        return a.mesh == b.mesh && a.shading == b.shading && a.lit == b.lit;
    };
    std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh->Id() < b.mesh->Id();
        if (a.shading != b.shading) return a.shading < b.shading;
        if (a.lit != b.lit) return a.lit < b.lit;
        return a.viewDistance < b.viewDistance;
    });
    // Each group is the range begin to end, end excluded, and its first item is its nearest. With
    // mesh 1 at distances 5 and 9 and mesh 2 at 2 and 7, the groups are 0-2 and 2-4; the second
    // starts nearer, so the result is 2, 7, 5, 9.
    _groups.clear();
    for (std::size_t i = 0; i < _opaque.size(); ++i)
        if (i == 0 || !sameGroup(_opaque[i - 1], _opaque[i]))
            _groups.push_back({static_cast<std::uint32_t>(i), 0});
    for (std::size_t g = 0; g < _groups.size(); ++g)
        _groups[g].end = g + 1 < _groups.size() ? _groups[g + 1].begin
                                                : static_cast<std::uint32_t>(_opaque.size());
    // Ties keep the mesh order (no stable sort: it would allocate every frame).
    std::sort(_groups.begin(), _groups.end(), [&](const Group& a, const Group& b) {
        const float da = _opaque[a.begin].viewDistance, db = _opaque[b.begin].viewDistance;
        return da != db ? da < db : a.begin < b.begin;
    });
    _sorted.clear();
    for (const Group& g : _groups)
        _sorted.insert(_sorted.end(), _opaque.begin() + g.begin, _opaque.begin() + g.end);
    // Swapping hands the old buffer to _sorted, so both keep their capacity for the next camera.
    _opaque.swap(_sorted);
}

void Renderer::DrawCamera(const Camera& camera, const Lighting& lighting) {
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.position = camera.GetTransform().Position();
    pass.clearFlags = camera.clearFlags;
    pass.clearColor = camera.backgroundColor;
    pass.lighting = lighting;

    const Frustum frustum(pass.projection * pass.view);
    const glm::vec3 forward = camera.GetTransform().Forward();
    // Screen pixels that one world unit covers at distance one (for the level of detail).
    const float pixelsPerUnitAtOne =
        0.5f * static_cast<float>(camera.PixelHeight()) /
        std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    _opaque.clear();
    _transparent.clear();
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::All();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer& r = *renderers[i];
        if (!camera.DrawsLayer(r.Owner().layer)) continue;
        const Mesh* mesh = &r.GetMesh();
        if (mesh->Indices().empty()) continue;
        const glm::mat4& model = _worlds[i];
        const Bounds& b = mesh->GetBounds();
        const glm::vec3 center = model * glm::vec4(b.center, 1.0f);
        // The largest axis scale keeps the sphere around a stretched mesh: extents of 0.5 scaled
        // (1, 3, 1) give 0.866 * 3, about 2.6.
        const float scale =
            std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                      glm::length(glm::vec3(model[2]))});
        const float radius = glm::length(b.extents) * scale;
        if (!frustum.Overlaps(center, radius)) {
            ++_stats.culled;
            continue;
        }
        const float distance = glm::dot(center - pass.position, forward);
        if (r.DrawsPrimitive()) {
            const float round = RoundRadius(r.primitive, model, radius);
            // With a view 1080 pixels high and a 60 degree field of view, pixelsPerUnitAtOne is
            // 540 / tan(30), about 935, so a radius of 0.5 at distance 10 covers about 47 pixels.
            // When the sphere reaches the camera's plane the division would explode or turn
            // negative, so the size counts as huge.
            const float pixels = distance > radius ? round * pixelsPerUnitAtOne / distance : 1e9f;
            mesh = Primitives::Get(r.primitive, Primitives::DetailFor(pixels)).get();
        }
        DrawItem item;
        item.mesh = mesh;
        item.model = model;
        item.normalMatrix = glm::inverseTranspose(glm::mat3(model));
        item.color = r.material.color.ToVec4();
        // A faceted mesh (a box) looks the same either way, and smooth draws cheaper.
        item.shading = mesh->IsFaceted() ? Shading::Smooth : r.material.shading;
        item.lit = r.material.lit;
        item.viewDistance = distance;
        (r.material.IsTransparent() ? _transparent : _opaque).push_back(item);
    }
    SortOpaque();
    std::sort(_transparent.begin(), _transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDistance > b.viewDistance; });
    // Taken only after sorting, since SortOpaque swaps the vector's buffer and an earlier span
    // would show the wrong one.
    pass.opaque = _opaque;
    pass.transparent = _transparent;
    _stats.drawn += static_cast<int>(_opaque.size() + _transparent.size());
    _backend->DrawCamera(pass);
}

}  // namespace Engine
