// A scene: the objects it owns, with its root objects in order. Scenes are made by the
// World (empty) or by the scene loader (from a file); a scene that is not live yet (being
// loaded) runs no hooks until the world activates it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class World;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLive() const { return _live; }

    // Makes an object at the root (parent nullptr) or under a parent of this scene.
    // In a live scene its hooks run as for any object that becomes active.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Root objects in order, as their transforms (Owner() gives the object).
    const std::vector<Transform*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    // The first root with this name, or a descendant by "Root/Child" path; nullptr if none.
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;
    std::unique_ptr<SceneObject> Take(SceneObject& object);  // detaches ownership only
    void Adopt(std::unique_ptr<SceneObject> object);

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // unordered; object knows its slot
    std::vector<Transform*> _roots;                      // ordered
    bool _live = false;
};

}  // namespace Engine
