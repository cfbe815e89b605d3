// A change of scene that content can ask for: a button's click (or any parameterless event)
// runs Switch, which loads the named scene file with some of its fields set to other values,
// and the new scene replaces the loaded ones at the end of the frame. A scene or a value that
// does not load is reported, and the scene in use stays.
//
// Scene file: {"type": "Engine.SceneSwitch", "scene": "scenes/level.json",
//              "fields": {"Level": {"Game.LevelController": {"startLevel": 3}}}}
//   "fields" maps object paths of the new scene to component types to field values, read as
//   the scene file's own values are (references name objects of the new scene).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Scene;
class TypeRegistry;

class SceneSwitch : public Component {
public:
    std::string scene;      // relative to the content folder, or absolute
    nlohmann::json fields;  // none: the scene as its file has it

    // Loads the scene now (so a fault shows at once) and makes it live at the frame's end.
    void Switch();
    // Sets `fields` on a staged scene; throws std::runtime_error naming the value at fault.
    static void SetFields(Scene& staged, const nlohmann::json& fields);

    static void Register(TypeRegistry& registry);
};

}  // namespace Engine
