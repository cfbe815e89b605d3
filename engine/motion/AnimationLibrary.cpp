/*
 * Turns names into files under content/anim, parses them and keeps the results in two caches, one
 * for clips and one for controllers. A load goes through LoadCached, which tries the name as
 * asked, then the file's path, and at last ReadText and Parse. Parsing a controller comes back in
 * through LoadClip for the clips of its states, so the clip cache fills while a controller is
 * still being read. The caches are shared by all callers and have no lock.
 */
#include "engine/motion/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/JsonText.h"

namespace Engine {

AnimationFileError::AnimationFileError(const std::string& what)
    : std::runtime_error(Printable(what)) {}

namespace {

constexpr std::string_view ClipSuffix = ".clip.json";
constexpr std::string_view ControllerSuffix = ".controller.json";

// Two ways to the same loaded values. "run" and "run.clip.json" get an entry each in byName, but
// both point at the one value byFile holds for the path.
template <class T>
struct Cache {
    std::map<std::string, std::shared_ptr<const T>, std::less<>> byFile;
    // The same by the names asked for under `root`: a file is asked for by many objects, and
    // making its path costs more than finding the name.
    std::map<std::string, std::shared_ptr<const T>, std::less<>> byName;
    std::filesystem::path::string_type root;

    // The root may stay as it is: with no names left, nothing depends on it.
    void Clear() {
        byFile.clear();
        byName.clear();
    }
};

// Made at first use, so a load during the start-up of another static object still finds a built
// cache.
Cache<AnimationClip>& Clips() {
    static Cache<AnimationClip> clips;
    return clips;
}
Cache<AnimatorController>& Controllers() {
    static Cache<AnimatorController> all;
    return all;
}

// The suffix is added unless the name already ends in it: for clips "runner" becomes
// "runner.clip.json", and "runner.clip.json" stays. The length is tested first because the
// subtraction would wrap for a name shorter than the suffix.
std::filesystem::path FileOf(std::string_view name, std::string_view suffix) {
    std::string file(name);
    if (file.size() < suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        file += suffix;
    // Checked before a path is made from the name, so a refused name never gets as far as PathOf.
    if (!IsContentName(name, true))
        throw AnimationFileError("\"" + std::string(name) +
                                 "\" is not a name of a file under content/anim");
    return Content::PathOf("anim/" + file);
}

std::string ReadText(const std::filesystem::path& file) {
    try {
        return ReadContentFile(file, Limits::ContentFileBytes, "animation files");
    } catch (const ContentFileError& e) {
        throw AnimationFileError(file.string() + ": cannot open the file (" + e.Reason() + ")");
    }
}

// The message grows on its way out: FromJson adds the state and the clip's name, Parse the
// controller's path, giving "CONTROLLER FILE: states[0] "run": clip "x": CLIP FILE: what".
std::shared_ptr<const AnimationClip> ControllerClip(const std::string& clip) {
    try {
        return AnimationLibrary::LoadClip(clip);
    } catch (const AnimationFileError& e) {
        // Said from the controller's side, so the message starts at the file that
        // was asked for.
        throw std::runtime_error(e.what());
    }
}

// These overloads let Parse be written once for both types; those for controllers also hand over
// ControllerClip as the loader.
bool ReadPlain(const JsonValue& json, std::string stem, AnimationClip& out) {
    return AnimationClip::ReadPlain(json, std::move(stem), out);
}
bool ReadPlain(const JsonValue& json, std::string stem, AnimatorController& out) {
    return AnimatorController::ReadPlain(json, std::move(stem), ControllerClip, out);
}
void Read(const nlohmann::json& json, std::string stem, AnimationClip& out) {
    out = AnimationClip::FromJson(json, std::move(stem));
}
void Read(const nlohmann::json& json, std::string stem, AnimatorController& out) {
    out = AnimatorController::FromJson(json, std::move(stem), ControllerClip);
}

// Every failure, from the JSON text up, is said as "FILE: what". Well-formed files are read
// straight from the JSON tree; the rest go through nlohmann values, whose reader says what is
// wrong.
template <class T>
T Parse(std::string text, const std::filesystem::path& file) {
    std::optional<JsonDocument> document;
    nlohmann::json json;
    try {
        document.emplace(std::move(text));
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (1e999).
        throw AnimationFileError(file.string() + ": not valid JSON: " + e.what());
    }
    // Two suffixes come off: "runner.controller.json" gives "runner.controller", then "runner",
    // which becomes the value's name.
    const std::string stem = file.stem().stem().string();
    T value;
    // False gives no reason and is not yet a failure: Read goes through the same content again and
    // either throws the message or accepts it.
    if (ReadPlain(document->Root(), stem, value)) return value;
    try {
        json = ToJson(document->Root());
    } catch (const nlohmann::json::exception& e) {
        throw AnimationFileError(file.string() + ": not valid JSON: " + e.what());
    }
    // The nlohmann values own their data, so the first tree can be freed before the second reader
    // runs.
    document.reset();
    try {
        Read(json, stem, value);
        ReleaseJson(json);
        return value;
    } catch (const AnimationFileError&) {
        throw;  // names its own file already
    } catch (const std::exception& e) {
        throw AnimationFileError(file.string() + ": " + e.what());
    }
}

// Entries are added after Parse has returned, so a failed load leaves nothing behind and the next
// request reads the file again.
template <class T>
std::shared_ptr<const T> LoadCached(Cache<T>& cache, std::string_view name,
                                    std::string_view suffix) {
    // The same name can mean another file under another root, so the names are dropped; entries by
    // path are kept.
    if (cache.root != Content::Root().native()) {
        cache.byName.clear();
        cache.root = Content::Root().native();
    }
    if (auto found = cache.byName.find(name); found != cache.byName.end()) return found->second;
    const std::filesystem::path file = FileOf(name, suffix);
    std::shared_ptr<const T> loaded;
    if (auto found = cache.byFile.find(file.native()); found != cache.byFile.end()) {
        loaded = found->second;
    } else {
        // For a controller this re-enters LoadCached, but on the clip cache, so the map searched
        // above is not changed meanwhile.
        loaded = std::make_shared<const T>(Parse<T>(ReadText(file), file));
        cache.byFile.emplace(file.native(), loaded);
    }
    cache.byName.emplace(name, loaded);
    return loaded;
}

}  // namespace

std::filesystem::path AnimationLibrary::ClipPath(std::string_view name) {
    return FileOf(name, ClipSuffix);
}

std::filesystem::path AnimationLibrary::ControllerPath(std::string_view name) {
    return FileOf(name, ControllerSuffix);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view name) {
    return LoadCached(Clips(), name, ClipSuffix);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view name) {
    return LoadCached(Controllers(), name, ControllerSuffix);
}

// The text is copied because Parse takes it over. No file is opened for `file`, but its stem also
// becomes the clip's name.
AnimationClip AnimationLibrary::ParseClip(std::string_view text,
                                          const std::filesystem::path& file) {
    return Parse<AnimationClip>(std::string(text), file);
}

AnimatorController AnimationLibrary::ParseController(std::string_view text,
                                                     const std::filesystem::path& file) {
    return Parse<AnimatorController>(std::string(text), file);
}

// A controller still held keeps its clips alive. Loading the same name again then gives a new
// object, so pointers from before and after differ.
void AnimationLibrary::Clear() {
    Clips().Clear();
    Controllers().Clear();
}

}  // namespace Engine
