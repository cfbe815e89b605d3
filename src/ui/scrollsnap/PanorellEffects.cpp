// Transition effects of the paged view: each frame every effect sets one property of every
// panel from its curve at the panel's displacement, in list order (later effects see, and
// may override, what earlier ones set).
#include <cmath>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "src/ui/scrollsnap/PanorellCustom.h"

namespace Fwk::Core {
namespace {

enum class Property { PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, Colour };

struct Labelled {
    std::string_view label;
    Property property;
    int component;  // which axis or colour channel
};

constexpr Labelled Labels[] = {
    {"localPosition.z", Property::PositionZ, 2},
    {"localRotation.x", Property::RotationX, 0},
    {"localRotation.y", Property::RotationY, 1},
    {"localRotation.z", Property::RotationZ, 2},
    {"localScale.x", Property::ScaleX, 0},
    {"localScale.y", Property::ScaleY, 1},
    {"color.r", Property::Colour, 0},
    {"color.g", Property::Colour, 1},
    {"color.b", Property::Colour, 2},
    {"color.a", Property::Colour, 3},
};

void SetChannel(Engine::Color& c, int channel, float v) {
    float* channels[] = {&c.r, &c.g, &c.b, &c.a};
    *channels[channel] = v;
}

const Labelled* Find(const std::string& label) {
    for (const Labelled& l : Labels)
        if (l.label == label) return &l;
    return nullptr;
}

}  // namespace

float PanorellCustom::EffectDisplacement(int index) const {
    const glm::vec2 d = DisplacementFromCenter(index);
    if (movementType == MovementType::Free) return glm::length(d);
    return movementAxis == MovementAxis::Horizontal ? d.x : d.y;
}

void PanorellCustom::OnTransitionEffects() {
    if (transitionEffects.empty()) return;
    const int count = PanelCount();
    if (_panelGraphics.size() < static_cast<std::size_t>(count)) _panelGraphics.resize(count);
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* panel = _panels[i].TryGet();
        if (!panel || !PanelRect(i)) continue;
        // Effects change no activity or hierarchy, so one search serves every colour effect.
        const std::vector<Engine::Graphic*>* graphics = nullptr;
        // Effects turn, scale and lift panels but never move them along the view.
        const float displacement = EffectDisplacement(i);
        for (const TransitionEffectCustom& effect : transitionEffects) {
            const Labelled* label = Find(effect.Label());
            if (!label) continue;
            const float v = effect.GetValue(displacement);
            Engine::Transform& t = panel->GetTransform();
            switch (label->property) {
                case Property::PositionZ: {
                    glm::vec3 p = t.LocalPosition();
                    p.z = v;
                    t.SetLocalPosition(p);
                    break;
                }
                case Property::RotationX:
                case Property::RotationY:
                case Property::RotationZ: {
                    glm::vec3 angles = t.LocalEulerAngles();
                    angles[label->component] = v;
                    t.SetLocalEulerAngles(angles);
                    break;
                }
                case Property::ScaleX:
                case Property::ScaleY: {
                    // The z scale stays: a flat 0 would make meshes on the panel singular.
                    glm::vec3 scale = t.LocalScale();
                    scale[label->component] = v;
                    t.SetLocalScale(scale);
                    break;
                }
                case Property::Colour:
                    if (!graphics) graphics = &_panelGraphics[i].Find(*panel);
                    for (Engine::Graphic* g : *graphics) SetChannel(g->color, label->component, v);
                    break;
            }
        }
    }
}

}  // namespace Fwk::Core
