/*
 * Binds listeners named in a scene file to component operations, and calls them.
 * ReadSceneListeners validates the JSON list and sends each entry through AddSceneListener on a
 * local event, so type and operation names are resolved once, while reading. InvokeSceneListeners
 * then works from the stored link and operation pointer alone. A bad name throws at binding; a
 * target lost later only costs a warning.
 */
#include "engine/ui/UiEvent.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {
namespace {

// Built at registration, while the target still exists: the warning about a lost target can no
// longer ask it for its path.
std::string Describe(const Component& target, std::string_view operation) {
    return target.TypeName() + "." + std::string(operation) + " on '" + target.Owner().Path() + "'";
}

// Follows the base chain, so a type's own operations are listed before inherited ones.
std::string KnownOperations(const TypeInfo& info) {
    std::string known;
    for (const TypeInfo* t = &info; t; t = t->base)
        for (const OperationInfo& op : t->operations)
            known += (known.empty() ? "" : ", ") + op.name;
    return known.empty() ? "none" : known;
}

}  // namespace

void UiEventBase::AddSceneListener(Component& target, std::string_view operation) {
    // Null info leaves op null too, so an unregistered type gets the same exception, without the
    // list of known operations.
    const TypeInfo* info = TypeRegistry::Instance().TypeOf(target);
    const OperationInfo* op = info ? info->FindOperation(operation) : nullptr;
    if (!op)
        throw std::invalid_argument(target.TypeName() + " has no operation \"" +
                                    std::string(operation) + "\"" +
                                    (info ? " (known: " + KnownOperations(*info) + ")" : ""));
    _scene.push_back({Link<Component>(target), op, Describe(target, operation)});
}

void UiEventBase::InvokeSceneListeners() const {
    // By index: a listener may add listeners to this event.
    const std::size_t count = _scene.size();
    // The second test covers a listener that replaces the list with a shorter one: with count 3
    // and one entry left, the loop ends at i = 1.
    for (std::size_t i = 0; i < count && i < _scene.size(); ++i) {
        // Target and operation are copied out of the entry because the call may grow _scene and
        // move its entries.
        Component* target = _scene[i].target.TryGet();
        const OperationInfo* operation = _scene[i].operation;
        if (!target) {
            Log::Warning("UI event listener {}: its target is gone", _scene[i].description);
            continue;
        }
        // The hook's name is put together only when the call fails.
        auto call = [&] { operation->call(*target); };
        Detail::Guard(call, [&](std::exception_ptr e) {
            ReportFailure(*target, operation->name + " (event listener)", e);
        });
    }
}

std::vector<UiEventBase::SceneListener> ReadSceneListeners(const nlohmann::json& j,
                                                           FieldReader& reader) {
    if (!j.is_array())
        ThrowExpected("a list of listeners {\"target\", \"component\", \"operation\"}", j);
    // Collects apart from the real event, so a bad entry throws before any existing listener is
    // replaced.
    UiEventBase collected;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& item = j[i];
        const std::string where = "listener " + std::to_string(i) + ": ";
        if (!item.is_object())
            throw FieldError(where + "expected an object, got " + JsonKindName(item));
        // Runs before the check for missing keys, so a misspelled "Operation" is reported by its
        // own spelling.
        for (const auto& [key, value] : item.items())
            if (key != "target" && key != "component" && key != "operation")
                throw FieldError(where + "unknown key \"" + key + "\"");
        for (const char* key : {"target", "component", "operation"})
            if (!item.contains(key)) throw FieldError(where + "needs \"" + key + "\"");
        if (!item["component"].is_string() || !item["operation"].is_string())
            throw FieldError(where + "\"component\" and \"operation\" are names");
        SceneObject* object = nullptr;
        try {
            object = ReadObjectRef(item["target"], reader);
        } catch (const FieldError& e) {
            throw FieldError(where + e.what());
        }
        if (!object) throw FieldError(where + "the target is null");
        const std::string type = item["component"].get<std::string>();
        const std::string operation = item["operation"].get<std::string>();
        // Tells a type name that exists nowhere from one this object merely lacks.
        if (!TypeRegistry::Instance().Find(type))
            throw FieldError(where + "unknown component type " + type);
        Component* target = FindComponentByName(*object, type);
        if (!target)
            throw FieldError(where + "object '" + object->Path() + "' has no component " + type);
        // Rethrown as FieldError, with the listener's index, like the other errors here.
        try {
            collected.AddSceneListener(*target, operation);
        } catch (const std::invalid_argument& e) {
            throw FieldError(where + e.what());
        }
    }
    return collected.SceneListeners();
}

}  // namespace Engine
