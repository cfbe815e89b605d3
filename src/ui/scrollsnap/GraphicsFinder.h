// The active graphics below a scene object (on it and its active descendants, in hierarchy
// order), as a fresh search would find them, but kept between searches: a search walks the
// objects and compares their components with the last walk's, and only looks for graphics
// again when something there changed. A plain value; it owns its lists, not the graphics.
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace Engine {
class Graphic;
class SceneObject;
}  // namespace Engine

namespace Fwk::Core {

class GraphicsFinder {
public:
    // Transient: valid until the objects or components below `root` change.
    const std::vector<Engine::Graphic*>& Find(const Engine::SceneObject& root);

private:
    // Walks the active objects below `root`, with each object's and component's handle.
    template <class F>
    static void Walk(const Engine::SceneObject& object, F&& visit);

    std::vector<Engine::Handle> _seen;  // objects and components of the last walk, in order
    std::vector<Engine::Graphic*> _graphics;
};

}  // namespace Fwk::Core
