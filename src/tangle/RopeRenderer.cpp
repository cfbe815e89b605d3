/*
 * Draws a rope as a chain of cylinder child objects laid along a parabola from the owner's local
 * origin to a point on another object. Prepare makes the children and sizes the point list, once;
 * Place, run from Start and from each LateUpdate, works out the points in local space and moves
 * the children to fit. There is one more point than segments, and the edge list is either empty or
 * as long as the segment list. Enabling and disabling toggle only the piece and the loose-end
 * mark.
 */
#include "src/tangle/RopeRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace Game {

namespace {
// Each segment reaches a little into the next, so that bends show no gaps.
constexpr float OverlapPerThickness = 0.35f;
// A factor on the width: a rope 0.15 thick gets bands 0.159 thick.
constexpr float StripeBulge = 1.06f;
}  // namespace

// An index past the end throws std::out_of_range, as does any index before Prepare has sized the
// list. The stored points are local, so the result follows the transform as it stands at the call.
glm::vec3 RopeRenderer::WorldPoint(std::size_t index) const {
    return GetTransform().TransformPoint(_points.at(index));
}

void RopeRenderer::OnEnable() {
    ShowPiece(true);
}

void RopeRenderer::OnDisable() {
    ShowPiece(false);
}

// The mark takes the opposite state to the rope whatever isPieceShownWithRope says.
void RopeRenderer::ShowPiece(bool shown) {
    if (isPieceShownWithRope)
        if (Engine::SceneObject* piece = objPiece ? objPiece.TryGet() : objEnd.TryGet())
            piece->SetActive(shown);
    if (Engine::SceneObject* mark = objShownWithoutRope.TryGet()) mark->SetActive(!shown);
}

void RopeRenderer::Prepare() {
    // The segment list doubles as the sign that the chain is made, so Start adds no second one
    // after an early Prepare.
    if (!_segments.empty()) return;
    // A count of 0 or less still gives one segment and two points: a straight rope, since the dip
    // is 0 at both ends.
    const int count = std::max(1, segmentCount);
    Engine::World& world = Engine::World::Current();
    const Engine::Material plain{color, Engine::Shading::Smooth, true};
    const Engine::Material stripe{stripeColor, Engine::Shading::Smooth, true};
    Engine::Color edgeColor = outlineColor;
    // The rope's colour at 45%, made opaque: 0.9, 0.2, 0.2 becomes 0.405, 0.09, 0.09.
    if (edgeColor.a <= 0.0f) edgeColor = {color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 1.0f};
    const Engine::Material edge{edgeColor, Engine::Shading::Flat, false};
    const auto make = [&](const char* name, const Engine::Material& material) -> auto& {
        Engine::SceneObject& segment = world.CreateObject(name, &Owner());
        segment.layer = Engine::Layers::IgnoreRaycast;
        segment.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Cylinder, material);
        return segment;
    };
    _segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        _segments.emplace_back(make("Segment", IsStripe(std::size_t(i)) ? stripe : plain));
    }
    // Decided once, here: raising outlineWidth from 0 after the chain is made adds no edges.
    if (outlineWidth > 0.0f) {
        _edges.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) _edges.emplace_back(make("Edge", edge));
    }
    // Neighbouring segments share a point, so n segments need n + 1.
    _points.resize(static_cast<std::size_t>(count) + 1);
}

void RopeRenderer::Start() {
    Prepare();
    Place();
}

void RopeRenderer::LateUpdate() {
    Place();
}

void RopeRenderer::Place() {
    const Engine::SceneObject* piece = objEnd.TryGet();
    if (!piece || _segments.empty()) {
        ShowSegments(false);
        return;
    }
    ShowSegments(true);
    const Engine::Transform& self = GetTransform();
    const glm::vec3 depth{0.0f, 0.0f, depthOffset};
    const glm::vec3 a = depth;
    // endOffset is in the piece's space, so it goes through world space into the rope's. The depth
    // is added to both ends afterwards, which shifts the chain without tilting it.
    const glm::vec3 b =
        self.InverseTransformPoint(piece->GetTransform().TransformPoint(endOffset)) + depth;
    // A parabola through both ends, lowest in the middle, deeper the further apart sideways.
    const float dip = sag * std::abs(b.x - a.x);
    const std::size_t n = _segments.size();
    for (std::size_t i = 0; i <= n; ++i) {
        // 4t(1 - t) is 0 at both ends and 1 at t = 0.5. With a sag of 0.12 and ends 2 apart in x,
        // the middle hangs 0.24 below the straight line and the quarter points 0.18.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        _points[i] = a + (b - a) * t - glm::vec3(0.0f, dip * 4.0f * t * (1.0f - t), 0.0f);
    }
    // The children inherit the owner's scale, so the world thickness is divided by it: 0.15 under
    // a scale of 0.5 becomes 0.3 locally. A scale of 0 or less leaves the thickness undivided.
    const float scale = self.LossyScale().x;
    const float plainWidth = scale > 0.0f ? thickness / scale : thickness;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 from = _points[i];
        const glm::vec3 to = _points[i + 1];
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        Engine::SceneObject* segment = _segments[i].TryGet();
        if (!segment) continue;
        // A band stands out a little, so that where it overlaps its neighbours it is seen.
        const float width = IsStripe(i) ? plainWidth * StripeBulge : plainWidth;
        Engine::Transform& t = segment->GetTransform();
        // Placed at the midpoint so that the overlap added to the length is split between both
        // ends: a segment 1 long and 0.2 wide is drawn 1.07 long, 0.035 past each point.
        t.SetLocalPosition((from + to) * 0.5f);
        // Two points that coincide give no direction, and dividing by their distance would put NaN
        // into the rotation; the segment keeps the one it had.
        if (length > 0.0f)
            t.SetLocalRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), along / length));
        // The cylinder primitive is 2 high and 1 across.
        t.SetLocalScale({width, 0.5f * (length + OverlapPerThickness * width), width});
        if (i >= _edges.size()) continue;
        Engine::SceneObject* edge = _edges[i].TryGet();
        if (!edge) continue;
        Engine::Transform& e = edge->GetTransform();
        // Based on plainWidth, so the edge does not widen behind a stripe. An outlineWidth of 1.3
        // leaves 15% of the rope's width showing on each side of a plain segment.
        const float edgeWidth = plainWidth * outlineWidth;
        e.SetLocalPosition((from + to) * 0.5f + glm::vec3(0.0f, 0.0f, outlineDepth));
        e.SetLocalRotation(t.LocalRotation());
        e.SetLocalScale({edgeWidth, 0.5f * (length + OverlapPerThickness * edgeWidth), edgeWidth});
    }
}

// The band falls in the middle of each group of stripeEvery segments: with 4, segments 2, 6 and 10
// of 12 are stripes; with 1, all are. The test for 0 comes first, as the modulo would otherwise
// divide by zero.
bool RopeRenderer::IsStripe(std::size_t segment) const {
    return stripeEvery > 0 && segment % static_cast<std::size_t>(stripeEvery) ==
                                  static_cast<std::size_t>(stripeEvery / 2);
}

// Place calls this every frame; the early return keeps frames without a change from touching each
// child.
void RopeRenderer::ShowSegments(bool shown) {
    if (_drawn == shown) return;
    _drawn = shown;
    for (auto* list : {&_segments, &_edges})
        for (auto& segment : *list)
            if (Engine::SceneObject* s = segment.TryGet()) s->SetActive(shown);
}

// --- registration --------------------------------------------------------------------------------

void RopeRenderer::Register(Engine::TypeRegistry& r) {
    // Scene files refer to these names, so renaming one here breaks the scenes that set it.
    r.Register<RopeRenderer>("Game.RopeRenderer")
        .Field("objEnd", &RopeRenderer::objEnd)
        .Optional()
        .Field("endOffset", &RopeRenderer::endOffset)
        .Field("color", &RopeRenderer::color)
        .Field("thickness", &RopeRenderer::thickness)
        .Field("sag", &RopeRenderer::sag)
        .Field("depthOffset", &RopeRenderer::depthOffset)
        .Field("segmentCount", &RopeRenderer::segmentCount, 1, Engine::Limits::ObjectsMadeByACount)
        .Field("isPieceShownWithRope", &RopeRenderer::isPieceShownWithRope)
        .Field("objPiece", &RopeRenderer::objPiece)
        .Optional()
        .Field("objShownWithoutRope", &RopeRenderer::objShownWithoutRope)
        .Optional()
        .Field("outlineColor", &RopeRenderer::outlineColor)
        .Field("outlineWidth", &RopeRenderer::outlineWidth)
        .Field("outlineDepth", &RopeRenderer::outlineDepth)
        .Field("stripeColor", &RopeRenderer::stripeColor)
        .Field("stripeEvery", &RopeRenderer::stripeEvery);
}

}  // namespace Game
