// Object paths ("Body/Arm") of a scene being loaded, resolved through an index of the
// children by name: a path takes one lookup per part however many siblings there are, and a
// part that two siblings share is reported instead of silently taking the first of them.
// The index holds views of the objects' names: build it after the last rename, use it while
// the objects live.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class Scene;
class Transform;

class ObjectPaths {
public:
    // Indexes every object of the scene (its roots under none).
    void AddScene(const Scene& scene);
    // Indexes the objects below `top` (not `top` itself).
    void AddBelow(const Transform& top);

    // The object at `path` from `from` (none: from the scene's roots), or nullptr: when a
    // part of the path is ambiguous, `ambiguity` says which ("2 objects named 'C' under 'P'");
    // else it stays empty and nothing has that path.
    Transform* Find(const Transform* from, std::string_view path, std::string& ambiguity) const;

private:
    struct Entry {
        Transform* first = nullptr;
        int count = 0;
    };
    void Add(const Transform* parent, Transform& child);
    std::map<std::pair<const Transform*, std::string_view>, Entry> _children;
};

}  // namespace Engine
