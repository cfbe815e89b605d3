/*
 * Keeps found graphics by comparing the hierarchy's handles with those of the previous walk. Find
 * rebuilds the handle list and the graphics list together when they differ, since one vouches for
 * the other.
 */
#include "src/ui/scrollsnap/GraphicsFinder.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Fwk::Core {

template <class F>
void GraphicsFinder::Walk(const Engine::SceneObject& object, F&& visit) {
    visit(object.GetHandle(), nullptr);
    for (const auto& c : object.Components()) visit(c->GetHandle(), c.get());
    // The walk starts at an object active in the hierarchy, so each child's own flag is enough.
    for (const Engine::Transform* child : object.GetTransform().Children())
        if (child->Owner().ActiveSelf()) Walk(child->Owner(), visit);
}

const std::vector<Engine::Graphic*>& GraphicsFinder::Find(const Engine::SceneObject& root) {
    if (!root.ActiveInHierarchy()) {
        _seen.clear();
        _graphics.clear();
        return _graphics;
    }
    std::size_t at = 0;
    bool same = true;
    Walk(root, [&](Engine::Handle h, Engine::Component*) {
        same = same && at < _seen.size() && _seen[at] == h;
        ++at;
    });
    // The lengths must agree too: a walk of two handles matches the start of a stored three.
    if (same && at == _seen.size()) return _graphics;
    // Handles are never reused for another entity, so equal walks mean the same components.
    _seen.clear();
    _graphics.clear();
    Walk(root, [&](Engine::Handle h, Engine::Component* c) {
        _seen.push_back(h);
        if (auto* g = dynamic_cast<Engine::Graphic*>(c)) _graphics.push_back(g);
    });
    return _graphics;
}

}  // namespace Fwk::Core
