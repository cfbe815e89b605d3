// The hook of the UI pass: after the cameras have drawn the scene, the renderer asks every
// UI drawer registered in the current world, in order, to add its quads to the frame's
// UiBatch. The UI toolkit (canvases) registers here. The list is a part of the world: it ends
// with its world, and a new world starts with none. Drawers are not owned and must
// unregister before they go.
#pragma once

#include <vector>

namespace Engine {

class UiBatch;

class UiDrawer {
public:
    virtual ~UiDrawer() = default;
    // Adds this drawer's quads for the frame (screen pixels: see Screen and UiBatch).
    virtual void DrawUi(UiBatch& batch) = 0;
};

class UiPass {
public:
    // Drawers with a lower order draw first (under the others); ties keep registration order.
    // Registering a drawer again moves it to the new order. Add needs a world; Remove of a
    // drawer that is not registered does nothing.
    static void Add(UiDrawer& drawer, int order = 0);
    static void Remove(UiDrawer& drawer);
    static std::size_t Count();

    // Runs every drawer of the current world (none without one); a drawer that throws is
    // logged and the others still draw.
    static void DrawAll(UiBatch& batch);
};

}  // namespace Engine
