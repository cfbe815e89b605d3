// Canvases: the roots of UI trees. A canvas draws the graphics below it in hierarchy order
// (later siblings on top) in the UI pass, answers which graphic a screen point hits, and
// keeps the rectangles and labels below it laid out. A component; its object gets a UiRect
// if it has none. It owns nothing of the tree.
//
// Screen space (the default): the canvas covers the screen. Its UI units follow a reference
// resolution: with ScaleWithScreenSize the scale is the width's ratio, the height's ratio,
// or a blend of the two (by matchWidthOrHeight, 0 = width, 1 = height, on a log scale), so a
// layout made for 720 x 1280 fits any screen. The canvas drives its own transform and
// rectangle (from its creation on; a canvas made in code takes the screen over at once): make
// it a root object.
// World space: the canvas is an object of the scene (its transform and UiRect set by the
// content), seen through worldCamera (or the main camera) and drawn over the scene.
//
// A canvas below another canvas is part of the outer one's tree and draws with it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/UiPass.h"
#include "engine/ui/UiSpace.h"

namespace Engine {

class Graphic;
class TypeRegistry;
class UiRect;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component, public UiDrawer {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize: screen pixels per UI unit
    Link<Camera> worldCamera;  // WorldSpace

    ~Canvas() override;

    // Canvases draw in order of sorting order (lower first, under the others), then in the
    // order they were enabled.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    // --- scale ----------------------------------------------------------------------------
    // Screen pixels per UI unit for a screen of this size (screen space).
    float ScaleForScreen(glm::vec2 screen) const;
    // The scale in use (1 for world space).
    float PixelScale() const { return renderMode == CanvasRenderMode::ScreenSpace ? _scale : 1.0f; }
    UiRect& GetRect() const;

    // --- tree -----------------------------------------------------------------------------
    bool IsRoot() const;
    // The outermost canvas above an object (itself included), or none.
    static Canvas* RootOf(const SceneObject& object);
    // The current world's active, enabled canvases in drawing order; none without a world
    // (transient).
    static const std::vector<Canvas*>& All();
    // How this canvas's world maps to the screen; false for a world-space canvas without a
    // camera.
    bool Space(UiSpace& space) const;

    // --- frame work -----------------------------------------------------------------------
    // Step 10: fits a screen-space canvas to the screen (a new scale lays its labels out
    // again). Rectangles need no pass: they keep themselves up to date (see UiRect).
    void Layout();
    void DrawUi(UiBatch& batch) override;
    // The topmost active, enabled graphic catching taps under a screen point, or none.
    Graphic* Raycast(glm::vec2 screen) const;
    // The same over all root canvases: the one drawn last wins.
    static Graphic* RaycastAll(glm::vec2 screen);

    static void Register(TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool DrawnBefore(const Canvas* a, const Canvas* b);  // sorting order, then enables
    void Fit();
    void Unlist();
    int _sortingOrder = 0;
    std::uint64_t _enableSequence = 0;
    float _scale = 1.0f;
    bool _listed = false;
};

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<CanvasRenderMode, const char*> values[] = {
        {CanvasRenderMode::ScreenSpace, "ScreenSpace"},
        {CanvasRenderMode::WorldSpace, "WorldSpace"}};
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, const char*> values[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};

}  // namespace Engine
