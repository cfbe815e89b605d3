/*
 * Shared helpers for elements that draw: they mix the colour with the tint, test a point against a
 * rectangle, and turn a local rectangle into a textured quad on the screen. AddQuad takes the
 * matrix and projection from the draw context, and its colour is used as passed, so a caller that
 * wants the tint must pass DrawnColor.
 */
#include "engine/ui/Graphic.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Engine {

void Graphic::Register(TypeRegistry& registry) {
    registry.Register<Graphic>("Engine.Graphic")
        .Field("color", &Graphic::color)
        .Field("catchTaps", &Graphic::catchTaps);
}

Color Graphic::DrawnColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

UiRect* Graphic::GetRect() const {
    return UiRect::Of(Owner());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::RootOf(Owner());
}

// All four edges count as inside, so a point on a border shared by two graphics is in both.
bool Graphic::Contains(glm::vec2 local, const Rect& r) const {
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

void Graphic::AddQuad(UiBatch& batch, const UiDrawContext& context, const Rect& local, Color color,
                      const Texture* texture, const Rect& uv) {
    const glm::vec2 corners[4] = {
        local.Min(), {local.x, local.YMax()}, local.Max(), {local.XMax(), local.y}};
    const glm::vec2 uvs[4] = {uv.Min(), {uv.x, uv.YMax()}, uv.Max(), {uv.XMax(), uv.y}};
    const glm::vec4 c = color.ToVec4();
    std::array<UiVertex, 4> quad;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 world = context.localToWorld * glm::vec4(corners[i], 0.0f, 1.0f);
        // Leaves before the batch is touched, so no partial quad is added.
        if (!context.space.ToScreen(glm::vec3(world), quad[i].position)) return;
        quad[i].uv = uvs[i];
        quad[i].color = c;
    }
    batch.AddQuad(quad, texture);
}

}  // namespace Engine
