/*
 * Turns scene JSON into a staging scene in two passes. The first pass walks the JSON recursively:
 * it creates objects, expands templates in place, applies names and placement, and creates
 * components whose field values it only queues. The second pass runs once the whole tree exists
 * and sets the queued fields, so a reference can name an object that comes later in the file. The
 * queue points into the parsed documents, which therefore have to live until the second pass ends.
 * Failures surface as SceneLoadError, and the staging scene is dropped with whatever was built so
 * far.
 */
#include "engine/io/SceneLoader.h"

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/JsonText.h"
#include "engine/io/ObjectPaths.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {
namespace {

// Where a piece of JSON came from: its file, and the root that its references are relative to
// (an instance's root inside a template; none for the scene file itself).
struct Origin {
    std::string_view file;  // the label given, or a key of the loader's templates: both outlive it
    SceneObject* refRoot = nullptr;
};

// "object 'Parent/Name'" for messages, made only when one is needed: a scene has thousands
// of objects, and none of their paths changes while the object is being built.
class Where {
public:
    // Implicit on purpose: callers that already hold a finished text, such as an override's place,
    // pass a plain string where a Where is expected.
    Where(std::string text) : _text(std::move(text)), _made(true) {}
    // Keeps only pointers, so the parent and the JSON value must outlive it; Build holds it on its
    // own stack frame for that reason.
    Where(const SceneObject* parent, const JsonValue& j) : _parent(parent), _object(&j) {}
    operator const std::string&() const {
        if (!_made) {
            // The name may itself be what is wrong, so a missing or non-text one shows as "?". An
            // unnamed object under Main reads "object 'Main/?'".
            const JsonValue* named = _object->IsObject() ? _object->Find("name") : nullptr;
            const std::string name =
                named && named->IsString() ? std::string(named->Text()) : std::string("?");
            _text = "object '" + (_parent ? _parent->Path() + "/" : std::string()) + name + "'";
            _made = true;
        }
        return _text;
    }
    std::string operator+(std::string_view more) const {
        return static_cast<const std::string&>(*this) + std::string(more);
    }

private:
    const SceneObject* _parent = nullptr;
    const JsonValue* _object = nullptr;
    // Mutable because the text is made inside a const conversion, on first use, and then kept for
    // later ones.
    mutable std::string _text;
    mutable bool _made = false;
};

// One component's field values, waiting for the second pass. A component has one entry from where
// it was declared and one more for each override that touches it. Entries are applied in queue
// order, so a later one wins field by field. Each carries its own origin because a template's
// values and an instance's overrides resolve references from different roots.
struct PendingFields {
    Component* component;
    const TypeInfo* info;
    const JsonValue* values;
    Origin origin;
};

// The keys of an object, found in one pass over it; an override takes the first seven.
enum Key {
    Name,
    Active,
    Layer,
    Position,
    Rotation,
    Scale,
    Components,
    Children,
    Template,
    Overrides
};
// Indexed by Key, so both lists must keep the same order. A new key that overrides may also set
// has to go before "children", with OverrideKeyCount raised; any other goes after "components".
// ObjectKeyCount grows in both cases.
constexpr std::string_view KeyNames[] = {"name",     "active",   "layer",      "position",
                                         "rotation", "scale",    "components", "children",
                                         "template", "overrides"};
constexpr std::size_t ObjectKeyCount = 10, OverrideKeyCount = 7;

struct Keys {
    // Null marks a key that the object does not have.
    const JsonValue* values[ObjectKeyCount] = {};
    const JsonValue* operator[](Key key) const { return values[key]; }
};

constexpr std::string_view FileKind = "scene and template files";

// Syntax errors, and numbers too large for a double (1e999), which the parser reports as a
// range error rather than a syntax error.
JsonDocument ReadJson(std::string text, const std::string& file) {
    try {
        return JsonDocument(std::move(text));
    } catch (const std::exception& e) {
        throw SceneLoadError(file + ": bad JSON: " + e.what());
    }
}

// Holds the state of a single load and is used for one LoadRoot call. It is a FieldReader so that
// the field codecs can call back into ResolveObject when a value is a reference.
class Loader final : public FieldReader {
public:
    Loader(Scene& scene) : _scene(scene) {}
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void LoadRoot(const JsonValue& document, const std::string& file) {
        const JsonValue* objects = document.IsObject() ? document.Find("objects") : nullptr;
        // An empty list is accepted and gives a scene without objects; a missing list or one of
        // another kind is refused.
        if (!objects || !objects->IsArray())
            throw SceneLoadError(file + ": expected {\"objects\": [...]} at the top");
        for (const JsonValue& member : document.Items())
            if (member.Key() != "objects")
                throw SceneLoadError(file + ": unknown key \"" + std::string(member.Key()) +
                                     "\" at the top");
        const Origin origin{file, nullptr};
        // The null root in this origin makes the scene file's own references start at the scene's
        // roots.
        for (const JsonValue& object : objects->Items()) Build(object, nullptr, origin, false, 1);
        _paths.AddScene(_scene);  // every object is in place and named
        ApplyFields();
    }

    // Depends on _resolveRoot, which ApplyFields sets for each queued entry. Inside a template,
    // "." and the empty path give the instance's root directly. In the scene file there is no such
    // root, so both go through the ordinary lookup.
    SceneObject& ResolveObject(std::string_view path) override {
        if (_resolveRoot && (path == "." || path.empty())) return *_resolveRoot;
        std::string ambiguity;
        Transform* found =
            _paths.Find(_resolveRoot ? &_resolveRoot->GetTransform() : nullptr, path, ambiguity);
        if (!found)
            throw FieldError(
                "reference \"" + std::string(path) + "\" " +
                (ambiguity.empty() ? "names no object" : "is ambiguous: " + ambiguity) +
                (_resolveRoot ? " (below '" + _resolveRoot->Path() + "')" : std::string()));
        return found->Owner();
    }

private:
    // The place is turned into text only here, so a load that succeeds pays nothing for object
    // paths passed as a lazy Where. A message reads like: a.json: object 'Main/Body': unknown key
    // "colour".
    [[noreturn]] static void Fail(const Origin& origin, const Where& where,
                                  const std::string& what) {
        throw SceneLoadError(std::string(origin.file) + ": " +
                             static_cast<const std::string&>(where) + ": " + what);
    }
    // A template's root takes that template's file as its references' root (templateRoot).
    // `depth` is the object's level: 1 for the scene's roots.
    SceneObject& Build(const JsonValue& j, SceneObject* parent, Origin origin, bool templateRoot,
                       int depth) {
        if (!j.IsObject())
            Fail(origin, parent ? "object under '" + parent->Path() + "'" : "top level",
                 "expected an object, got " + j.KindName());
        const Where where(parent, j);
        // Checked before anything is created or any template is opened, which also bounds the
        // recursion of this method.
        if (depth > Limits::ObjectDepth)
            Fail(origin, where,
                 "objects nested more than " + std::to_string(Limits::ObjectDepth) +
                     " deep, past the limit of nesting (templates included)");
        const Keys keys = Gather(j, ObjectKeyCount, origin, where);
        // The instance itself is not counted as an object: the template's root is the object, and
        // it is counted when the nested Build creates it.
        if (keys[Template]) return BuildInstance(keys, parent, origin, where, templateRoot, depth);
        if (keys[Overrides]) Fail(origin, where, "\"overrides\" belongs to template instances");

        // Tested before creation, so a scene may hold exactly the limit and the next object is
        // refused.
        if (_scene.ObjectCount() >= Limits::SceneObjects)
            Fail(origin, where,
                 "more than " + std::to_string(Limits::SceneObjects) +
                     " objects, past the limit of objects per scene (templates expanded)");
        SceneObject& object = _scene.CreateObject(ReadName(keys, origin, where), parent);
        // The origin is this call's own copy, so the new root reaches only this object's
        // components and descendants. It must be set before AddComponent, which copies the origin
        // into the queue.
        if (templateRoot) origin.refRoot = &object;
        ApplyPlacement(object, keys, origin, where);
        if (keys[Components]) {
            const JsonValue& list = *keys[Components];
            if (!list.IsArray())
                Fail(origin, where, "\"components\": expected a list, got " + list.KindName());
            for (const JsonValue& c : list.Items()) AddComponent(object, c, origin);
        }
        BuildChildren(object, keys, origin, where, depth);
        return object;
    }

    // The keys of an object, refusing any past the first `allowed` of KeyNames.
    static Keys Gather(const JsonValue& j, std::size_t allowed, const Origin& origin,
                       const Where& where) {
        Keys keys;
        // For overrides only the first seven names are searched, so "children", "template" and
        // "overrides" are refused there as unknown keys. Should a key come twice, the later member
        // stays.
        for (const JsonValue& member : j.Items()) {
            const std::string_view key = member.Key();
            std::size_t k = 0;
            while (k < allowed && KeyNames[k] != key) ++k;
            if (k == allowed) Fail(origin, where, "unknown key \"" + std::string(key) + "\"");
            keys.values[k] = &member;
        }
        return keys;
    }

    // Builds the template's object first, then treats the instance's own keys as edits to it. The
    // order matters: name and placement replace the template's, overrides follow, and the
    // instance's added children come last, so override paths cannot name those children.
    SceneObject& BuildInstance(const Keys& keys, SceneObject* parent, Origin origin,
                               const Where& where, bool templateRoot, int depth) {
        if (!keys[Template]->IsString())
            Fail(origin, where, "\"template\": expected a name, got " + keys[Template]->KindName());
        if (keys[Components])
            Fail(origin, where, "add components through \"overrides\" of the template");
        const std::string name(keys[Template]->Text());
        // The name becomes part of a file path below, so it is checked before the path is made.
        if (!IsContentName(name, true)) Fail(origin, where, "bad template name \"" + name + "\"");
        // The stack holds the templates whose roots are still being built. With a and b open, a
        // request for a fails with "a -> b -> a".
        for (const std::string& open : _templateStack)
            if (open == name) {
                std::string cycle;
                for (const std::string& t : _templateStack) cycle += t + " -> ";
                Fail(origin, where, "template cycle: " + cycle + name);
            }
        if (_templateStack.size() >= static_cast<std::size_t>(Limits::TemplateDepth))
            Fail(origin, where,
                 "templates instanced inside templates more than " +
                     std::to_string(Limits::TemplateDepth) + " deep, past the limit");
        const std::string file = Content::PathOf("templates/" + name + ".json").string();
        // Both names refer to an entry of _templates. Nested templates may add entries while this
        // one is in use, which is sound because a std::map never moves its elements.
        const auto& [path, document] = TemplateDocument(file, origin, where);

        _templateStack.push_back(name);
        // Passes the same depth, not one more, since the template's root takes the instance's
        // place in the tree.
        SceneObject& root = Build(document.Root(), parent, Origin{path, nullptr}, true, depth);
        // Popped before overrides and children are handled: those belong to the file that made the
        // instance, so an added child may use the same template again without counting as a cycle.
        // A throw skips the pop, but it also ends the load.
        _templateStack.pop_back();
        // The enclosing template's references then start at this object too. It has to come before
        // the overrides and children below, which take their origin from here.
        if (templateRoot) origin.refRoot = &root;  // a template whose root is an instance

        // Optional for an instance: without it the root keeps the name given in the template.
        if (keys[Name]) root.name = ReadName(keys, origin, where);
        ApplyPlacement(root, keys, origin, where);
        if (keys[Overrides]) ApplyOverrides(root, *keys[Overrides], origin, where);
        BuildChildren(root, keys, origin, where, depth);
        return root;
    }

    // The file's name and its document, read once per load.
    const std::pair<const std::string, JsonDocument>& TemplateDocument(const std::string& file,
                                                                       const Origin& origin,
                                                                       const Where& where) {
        // Keyed by file path, so a template used a hundred times is read and parsed once, and its
        // queued values all point into the same document.
        auto it = _templates.find(file);
        if (it != _templates.end()) return *it;
        std::string text;
        try {
            text = ReadContentFile(file, Limits::ContentFileBytes, FileKind);
        } catch (const ContentFileError& e) {
            // A file that cannot be read is reported at the object that asked for it, while bad
            // JSON inside it is reported under the template's own file name.
            Fail(origin, where, "template file " + file + " cannot be opened (" + e.Reason() + ")");
        }
        return *_templates.emplace(file, ReadJson(std::move(text), file)).first;
    }

    void ApplyOverrides(SceneObject& root, const JsonValue& overrides, const Origin& origin,
                        const Where& where) {
        if (!overrides.IsObject())
            Fail(origin, where, "\"overrides\": expected an object of paths");
        // Paths name objects as the template names them: every target is found before any
        // override renames one.
        ObjectPaths paths;
        // Indexed before the instance's children exist and before any override is applied.
        paths.AddBelow(root.GetTransform());
        std::vector<SceneObject*> targets;
        for (const JsonValue& values : overrides.Items()) {
            const std::string path(values.Key());
            if (path.empty() || path == ".") {
                targets.push_back(&root);
                continue;
            }
            std::string ambiguity;
            Transform* t = paths.Find(&root.GetTransform(), path, ambiguity);
            if (!t)
                Fail(origin, where + ", override \"" + path + "\"",
                     ambiguity.empty() ? "no such object in the template"
                                       : "the path is ambiguous: " + ambiguity);
            targets.push_back(&t->Owner());
        }
        // The second walk goes over the same members in the same order, so the counter pairs each
        // override with the target found for it above.
        std::size_t index = 0;
        for (const JsonValue& values : overrides.Items()) {
            const std::string at = where + ", override \"" + std::string(values.Key()) + "\"";
            SceneObject* target = targets[index++];
            if (!values.IsObject())
                Fail(origin, at, "expected an object, got " + values.KindName());
            const Keys keys = Gather(values, OverrideKeyCount, origin, at);
            if (keys[Name]) target->name = ReadName(keys, origin, at);
            ApplyPlacement(*target, keys, origin, at);
            if (!keys[Components]) continue;
            const JsonValue& components = *keys[Components];
            if (!components.IsObject())
                Fail(origin, at, "\"components\": expected an object of type names");
            for (const JsonValue& fields : components.Items()) {
                const std::string type(fields.Key());
                Component* c = FindComponentByName(*target, type);
                if (!c) Fail(origin, at, "the object has no component " + type);
                if (!fields.IsObject())
                    Fail(origin, at + ", component " + type, "expected an object of fields");
                // The template was built before its overrides, so its own entry is already in the
                // queue and these values are applied after it. The origin is the instancing
                // file's, so a reference written in an override starts from that file's root, not
                // from the template's.
                _pending.push_back({c, TypeRegistry::Instance().TypeOf(*c), &fields, origin});
            }
        }
    }

    void BuildChildren(SceneObject& object, const Keys& keys, const Origin& origin,
                       const Where& where, int depth) {
        if (!keys[Children]) return;
        const JsonValue& children = *keys[Children];
        if (!children.IsArray())
            Fail(origin, where, "\"children\": expected a list, got " + children.KindName());
        // Children take the origin of the file that lists them, even below a template's root, and
        // sit one level deeper than their parent.
        for (const JsonValue& child : children.Items())
            Build(child, &object, origin, false, depth + 1);
    }

    // A plain object must have a name; callers handling instances and overrides call this only
    // when the key is present.
    static std::string ReadName(const Keys& keys, const Origin& origin, const Where& where) {
        if (!keys[Name]) Fail(origin, where, "an object needs a \"name\"");
        if (!keys[Name]->IsString())
            Fail(origin, where, "\"name\": expected a text, got " + keys[Name]->KindName());
        return std::string(keys[Name]->Text());
    }

    // Changes only what the keys mention, so it serves new objects, instances and overrides alike:
    // an override with just "position" leaves rotation and scale as they were.
    void ApplyPlacement(SceneObject& object, const Keys& keys, const Origin& origin,
                        const Where& where) {
        FieldReader& self = *this;
        auto read = [&](Key key, auto& out) {
            if (!keys[key]) return false;
            using Codec = FieldCodec<std::decay_t<decltype(out)>>;
            // The direct read from the parsed value comes first. Only when it declines is the
            // value converted for the full codec, which either accepts it or throws the
            // explanation used in the message.
            if (Codec::ReadPlain(*keys[key], out, self)) return true;
            try {  // the codec's own words for what is wrong
                Codec::Read(ToJson(*keys[key]), out, self);
            } catch (const FieldError& e) {
                Fail(origin, where, "\"" + std::string(KeyNames[key]) + "\": " + e.what());
            }
            return true;
        };
        bool active = true;
        if (read(Active, active)) object.SetActive(active);
        int layer = 0;
        if (read(Layer, layer)) {
            // Cameras and ray casts test layers as bits of a 32-bit mask.
            if (layer < 0 || layer > 31)
                Fail(origin, where,
                     "\"layer\": " + std::to_string(layer) + " is not a layer (0 to 31)");
            object.layer = layer;
        }
        // One vector serves all three keys; it is used only after a read has succeeded, so an
        // absent key never passes on the previous key's value.
        glm::vec3 v(0.0f);
        Transform& t = object.GetTransform();
        if (read(Position, v)) t.SetLocalPosition(v);
        if (read(Rotation, v)) t.SetLocalEulerAngles(v);
        if (read(Scale, v)) t.SetLocalScale(v);
    }

    // Creates the component at once but only queues its fields, since they may refer to objects
    // not built yet.
    void AddComponent(SceneObject& object, const JsonValue& c, const Origin& origin) {
        // Paths are made only for messages: a scene has thousands of components.
        const auto where = [&] { return "object '" + object.Path() + "'"; };
        const JsonValue* typeKey = c.IsObject() ? c.Find("type") : nullptr;
        if (!typeKey || !typeKey->IsString())
            Fail(origin, where(), "a component needs {\"type\": NAME, ...}");
        const std::string type(typeKey->Text());
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) Fail(origin, where(), "unknown component type " + type);
        if (!info->create)
            Fail(origin, where(), "component type " + type + " cannot be made (abstract)");
        // Counts this component before comparing, so exactly the limit passes and one more fails.
        // Components from expanded templates count each time the template is used.
        if (++_componentCount > Limits::SceneComponents)
            Fail(origin, where(),
                 "more than " + std::to_string(Limits::SceneComponents) +
                     " components, past the limit of components per scene (templates expanded)");
        Component& component = object.AddComponent(info->create());
        // Set right away because it needs no reference; ApplyFields skips the key later.
        if (const JsonValue* enabled = c.Find("enabled")) {
            if (!enabled->IsBool())
                Fail(origin, where() + ", component " + type,
                     "\"enabled\": expected true or false");
            component.SetEnabled(enabled->Bool());
        }
        // Queues the whole component object, so "type" and "enabled" turn up again among its
        // values.
        _pending.push_back({&component, info, &c, origin});
    }

    // Works in two loops: all fields of all components are set first, and only then do the hooks
    // and checks run, so a hook can rely on the fields of other components too.
    void ApplyFields() {
        for (const PendingFields& p : _pending) {
            Component& c = *p.component;
            const TypeInfo* info = p.info;
            const auto where = [&] {
                return "object '" + c.Owner().Path() + "', component " + c.TypeName();
            };
            // Changes with every entry, because neighbours in the queue may come from different
            // files or instances.
            _resolveRoot = p.origin.refRoot;
            for (const JsonValue& value : p.values->Items()) {
                const std::string_view key = value.Key();
                if (key == "type" || key == "enabled") continue;
                // A component without type information has no known fields, so any field given for
                // it is refused.
                const FieldInfo* field = info ? info->FindField(key) : nullptr;
                if (!field) Fail(p.origin, where(), "unknown field \"" + std::string(key) + "\"");
                try {
                    // As for placement, the direct read is tried first and the full read, with its
                    // error text, follows only when that declines.
                    if (!field->readPlain(c, value, *this)) field->read(c, ToJson(value), *this);
                } catch (const FieldError& e) {
                    Fail(p.origin, where() + ", field \"" + std::string(key) + "\"", e.what());
                } catch (const std::exception& e) {
                    Fail(p.origin, where() + ", field \"" + std::string(key) + "\"", e.what());
                }
            }
        }
        // From here on no entry's root applies, so a lookup would start at the scene's roots
        // again.
        _resolveRoot = nullptr;
        for (const PendingFields& p : _pending) {
            const TypeInfo* info = p.info;
            // Runs the hooks from the component's own type up through its bases. A component with
            // overrides has several entries and gets this pass for each, so a fieldsSet hook must
            // bear being run more than once.
            for (const TypeInfo* t = info; t; t = t->base)
                if (t->fieldsSet) t->fieldsSet(*p.component);
            if (!info || !info->check) continue;
            // An empty text means no problem. A reported one is only logged, and the load goes on.
            if (const std::string problem = info->check(*p.component); !problem.empty())
                Log::Warning("{}: object '{}', component {}: {}", Printable(p.origin.file),
                             p.component->Owner().Path(), p.component->TypeName(), problem);
        }
    }

private:
    Scene& _scene;
    std::vector<PendingFields> _pending;
    // Names of the templates being built, outermost first; used for the cycle check and the
    // nesting limit.
    std::vector<std::string> _templateStack;
    // Owns the template documents and their file names for the whole load. Queued values point
    // into the documents and origins view the names, so no entry may be erased before ApplyFields
    // is done.
    std::map<std::string, JsonDocument> _templates;
    ObjectPaths _paths;
    // Where references start for the entry being applied; null means the scene's roots.
    SceneObject* _resolveRoot = nullptr;
    std::size_t _componentCount = 0;
};

}  // namespace

// Escaping happens here, so the throw sites can put raw names and keys from the file into their
// messages.
SceneLoadError::SceneLoadError(const std::string& what) : std::runtime_error(Printable(what)) {}

namespace {

// The text is within the limit of its size.
std::unique_ptr<Scene> StageString(World& world, std::string text, const std::string& label) {
    // Declared before the loader, and so destroyed after it, because the loader's queue points
    // into this document.
    const JsonDocument document = ReadJson(std::move(text), label);
    std::unique_ptr<Scene> scene =
        world.NewStagingScene(std::filesystem::path(label).stem().string());
    Loader loader(*scene);
    loader.LoadRoot(document.Root(), label);  // on a throw, the staging scene goes with its objects
    return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::StageText(World& world, std::string_view text,
                                              const std::string& label) {
    // Text from memory does not pass through ReadContentFile, so the same size limit is applied
    // here, before the text is copied. A text of exactly the limit is accepted.
    if (text.size() > Limits::ContentFileBytes)
        throw SceneLoadError(label + ": " + std::to_string(text.size()) +
                             " bytes, past the limit for " + std::string(FileKind));
    return StageString(world, std::string(text), label);
}

std::unique_ptr<Scene> SceneLoader::Stage(World& world, const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadContentFile(file, Limits::ContentFileBytes, FileKind);
    } catch (const ContentFileError& e) {
        throw SceneLoadError(file.string() + ": cannot open the scene file (" + e.Reason() + ")");
    }
    return StageString(world, std::move(text), file.string());
}

Scene& SceneLoader::Load(World& world, const std::filesystem::path& file) {
    // Stage finishes or throws before ActivateScene is called, so a file that fails to load leaves
    // the world's current scene in place.
    return world.ActivateScene(Stage(world, file));
}

}  // namespace Engine
