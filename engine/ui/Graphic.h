// Graphics: the UI elements that draw (images, text labels). Each has a colour, opacity
// included, and a switch for catching taps: a graphic that catches taps is what the pointer
// hits, blocking what lies beneath it. Components on an object with a UiRect under a canvas;
// the canvas draws them in hierarchy order (later siblings on top) and owns nothing of them.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/UiSpace.h"

namespace Engine {

class Canvas;
class Texture;
class TypeRegistry;
class UiBatch;
class UiRect;

// What a graphic is drawn with; transient (one drawing pass).
struct UiDrawContext {
    const UiSpace& space;
    glm::mat4 localToWorld;
    Rect area;         // the object's rectangle in its local space (empty without a UiRect)
    float pixelScale;  // screen pixels per UI unit of the canvas (for baking text)
};

class Graphic : public Component {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    Color color = Color::White();
    bool catchTaps = true;

    // --- run-time tint --------------------------------------------------------------------
    // Multiplied into the colour when drawing; buttons show their states with it, toggles
    // their check mark. It leaves `color` alone, so code that fades a colour keeps working.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // The colour as drawn: colour times tint.
    Color DrawnColor() const;

    // --- place ----------------------------------------------------------------------------
    // The UiRect on this object, or none (the graphic then has no area).
    UiRect* GetRect() const;
    // The outermost canvas above this object (the one that draws it), or none.
    Canvas* GetCanvas() const;

    // --- canvas side ----------------------------------------------------------------------
    virtual void Draw(UiBatch& batch, const UiDrawContext& context) = 0;
    // Whether a point in local space is on the graphic, whose rectangle is `area` (all of
    // the rectangle by default).
    virtual bool Contains(glm::vec2 local, const Rect& area) const;
    // The object's UiRect has (or may have) a new size.
    virtual void OnRectResized() {}

    static void Register(TypeRegistry& registry);

protected:
    // A quad of a local rectangle, projected to the screen; dropped when a corner is behind
    // the camera.
    static void AddQuad(UiBatch& batch, const UiDrawContext& context, const Rect& local,
                        Color color, const Texture* texture, const Rect& uv);

private:
    Color _tint = Color::White();
};

}  // namespace Engine
