/*
 * Builds the next scene beside the live one, overwrites some of its fields from JSON, and hands it
 * to the world only when every step has succeeded. Switch stages the scene and passes it to
 * SetFields, which walks object paths, then component types, then field names, and lets each
 * field's registered reader store the value. Errors travel up as exceptions, gaining the place at
 * fault on the way, and end in one log entry.
 */
#include "engine/io/SceneSwitch.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/ObjectPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// Any JSON value, kept as it is: read later against the scene it is meant for.
template <>
struct FieldCodec<nlohmann::json> {
    // Takes any kind of JSON without complaint, so a wrong shape in `fields` shows only when
    // SetFields runs.
    static void Read(const nlohmann::json& j, nlohmann::json& out, FieldReader&) { out = j; }
};

namespace {

// Looks paths up among the staged scene's objects alone, both for the keys of `fields` and for
// references inside the values.
class StagedPaths final : public FieldReader {
public:
    explicit StagedPaths(Scene& scene) { _paths.AddScene(scene); }

    SceneObject& Find(const std::string& path) const {
        std::string ambiguity;
        Transform* found = _paths.Find(nullptr, path, ambiguity);
        if (!found)
            throw std::runtime_error(
                "object \"" + path + "\" " +
                (ambiguity.empty() ? "is not in the scene" : "is ambiguous: " + ambiguity));
        return found->Owner();
    }
    SceneObject& ResolveObject(std::string_view path) override {
        try {
            return Find(std::string(path));
        } catch (const std::runtime_error& e) {
            // Rethrown as a FieldError, the reader's own kind of failure; SetFields then puts the
            // object, component and field in front.
            throw FieldError(std::string("reference ") + e.what());
        }
    }

private:
    ObjectPaths _paths;
};

}  // namespace

void SceneSwitch::SetFields(Scene& staged, const nlohmann::json& fields) {
    // Null is what a default-constructed json holds, so a switch without overrides ends here.
    if (fields.is_null()) return;
    if (!fields.is_object())
        throw std::runtime_error("\"fields\": expected an object of object paths, got " +
                                 JsonKindName(fields));
    StagedPaths paths(staged);
    for (const auto& [path, components] : fields.items()) {
        SceneObject& object = paths.Find(path);
        if (!components.is_object())
            throw std::runtime_error("object \"" + path + "\": expected an object of types");
        for (const auto& [type, values] : components.items()) {
            const std::string where = "object \"" + path + "\", component " + type;
            Component* c = FindComponentByName(object, type);
            if (!c) throw std::runtime_error(where + ": the object has no such component");
            if (!values.is_object())
                throw std::runtime_error(where + ": expected an object of fields");
            const TypeInfo* info = TypeRegistry::Instance().TypeOf(*c);
            for (const auto& [name, value] : values.items()) {
                // A component without type information fails like a misspelt name.
                const FieldInfo* field = info ? info->FindField(name) : nullptr;
                if (!field) throw std::runtime_error(where + ": unknown field \"" + name + "\"");
                try {
                    field->read(*c, value, paths);
                } catch (const std::exception& e) {
                    // With "startLevel" unreadable, the text starts: object "Level", component
                    // Game.LevelController, field "startLevel".
                    throw std::runtime_error(where + ", field \"" + name + "\": " + e.what());
                }
            }
        }
    }
}

void SceneSwitch::Switch() {
    World& world = World::Current();
    try {
        std::unique_ptr<Scene> staged = SceneLoader::Stage(world, Content::PathOf(scene));
        try {
            SetFields(*staged, fields);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(scene + ": " + e.what());
        }
        // Ownership passes on last: a throw before this destroys the staged scene, along with any
        // fields already set.
        world.ActivateSceneAtFrameEnd(std::move(staged));
    } catch (const std::exception& e) {
        Log::ErrorAt(&Owner(), "'{}', Engine.SceneSwitch: {}; the scene in use stays",
                     Owner().Path(), e.what());
    }
}

void SceneSwitch::Register(TypeRegistry& registry) {
    registry.Register<SceneSwitch>("Engine.SceneSwitch")
        .Field("scene", &SceneSwitch::scene)
        .Field("fields", &SceneSwitch::fields)
        .Operation("Switch", &SceneSwitch::Switch);
}

}  // namespace Engine
