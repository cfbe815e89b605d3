/*
 * Keeps a map from a parent and a child's name to the first such child and how many share the
 * name, and walks a path through it part by part. Roots are stored under a null parent, so the
 * same lookup serves scene paths and relative ones.
 */
#include "engine/io/ObjectPaths.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/ContentFile.h"

namespace Engine {

void ObjectPaths::Add(const Transform* parent, Transform& child) {
    // The key views the object's own name string; a rename after this would leave the entry
    // unusable.
    Entry& e = _children[{parent, child.Owner().name}];
    if (e.count++ == 0) e.first = &child;
}

void ObjectPaths::AddScene(const Scene& scene) {
    for (Transform* root : scene.Roots()) {
        Add(nullptr, *root);
        AddBelow(*root);
    }
}

void ObjectPaths::AddBelow(const Transform& top) {
    // A list rather than recursion: content decides how deep a tree goes.
    std::vector<const Transform*> open{&top};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (Transform* child : t->Children()) {
            Add(t, *child);
            open.push_back(child);
        }
    }
}

Transform* ObjectPaths::Find(const Transform* from, std::string_view path,
                             std::string& ambiguity) const {
    const Transform* at = from;
    std::string_view rest = path;
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // For "Body/Arm" the first pass looks up "Body" under from, the second "Arm" under the
        // object just found.
        const auto it = _children.find({at, part});
        if (it == _children.end()) return nullptr;
        if (it->second.count > 1) {
            ambiguity = std::to_string(it->second.count) + " objects named '" + Printable(part) +
                        "' " +
                        (at ? "under '" + Printable(at->Owner().Path()) + "'"
                            : std::string("at the top of the scene"));
            // A shared name in the middle of a path also stops the search, even if one of the
            // siblings has the rest.
            return nullptr;
        }
        at = it->second.first;
        if (slash == std::string_view::npos) return const_cast<Transform*>(at);
        rest = rest.substr(slash + 1);
    }
}

}  // namespace Engine
