// Scene files: JSON descriptions of objects, their transforms and components, loaded into a
// world. A file is built completely in a staging scene first; any error throws
// SceneLoadError (file, object path, component, field) and nothing of the file is loaded.
//
// File format:
//   {"objects": [OBJECT, ...]}
//   OBJECT   = {"name": "Main", "active": true, "layer": 0,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//               "components": [{"type": "Game.FadeController", "enabled": true, FIELD: VALUE,
//               ...}], "children": [OBJECT, ...]}
//   INSTANCE = {"template": "runner", "name": ..., transform keys, "active": ...,
//               "overrides": {"Body/Arm": {"active": false, "name": ..., transform keys,
//                                          "components": {"Engine.MeshRenderer": {FIELD: VALUE}}}},
//               "children": [OBJECT, ...]}          (added under the instance's root)
// A template is content/templates/NAME.json holding one OBJECT (which may use templates).
// Field values: see engine/reflect/FieldCodec.h. References {"ref": "A/B"} name objects by
// path from the scene's roots; inside a template, paths are relative to the instance's root
// ("." is the root itself), so a template never depends on where it is used. A reference or
// override path whose part two siblings share is refused as ambiguous; override paths name
// objects as the template names them, before any override renames one.
//
// Limits (engine/io/ContentLimits.h; past one, the file is refused naming the limit):
//   file size           16 MiB for a scene file and for each template file
//   nesting             64 levels of objects ("children", template roots included)
//   objects             50,000 per scene, templates expanded; components 200,000
//   templates           16 levels of templates instancing templates
//   "layer"             0 to 31; whole-number fields must fit their type, other numbers a float
// Only regular files are read: a folder, a device or a pipe given as a scene is refused.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class Scene;
class World;

// The message names the file and the thing at fault; control characters in it are shown
// as \xNN.
class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(const std::string& what);
};

class SceneLoader {
public:
    // Loads a file and makes it the world's scene (replacing the loaded ones).
    static Scene& Load(World& world, const std::filesystem::path& file);
    // Builds a scene from a file without activating it.
    static std::unique_ptr<Scene> Stage(World& world, const std::filesystem::path& file);
    // The same from text; `label` stands for the file name in messages.
    static std::unique_ptr<Scene> StageText(World& world, std::string_view json,
                                            const std::string& label);
};

}  // namespace Engine
