// The directional light and the ambient light of the scene. A component; the light shines
// along its object's forward (+z). The first active, enabled light lights every lit
// material; without one, lit materials get DefaultAmbient only.
#pragma once

#include <cstddef>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/EnabledList.h"

namespace Engine {

class Light : public Component {
public:
    static constexpr Color DefaultAmbient{0.4f, 0.4f, 0.4f, 1.0f};

    // --- fields (scene-set) -----------------------------------------------------------------
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};  // light that reaches every surface

    ~Light() override;

    // The light in use: the current world's first enabled one, or none.
    static Light* Main();
    // World direction the light travels in (unit length).
    glm::vec3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<Light>;
    std::size_t _listSlot = EnabledList<Light>::None;
    std::uint64_t _enableSequence = 0;
};

}  // namespace Engine
