/*
 * Finds which content files a scene names by walking its raw JSON, and lists the files in the
 * content folders that go unnamed. The walker writes into the sets of a ContentUse, following a
 * template into its own file and a controller to its clips. The sets also record what has been
 * visited, so several AddScene calls add up to one record and read each template or controller
 * once. UnusedContent compares the folders with those sets.
 */
#include "src/tools/ContentUse.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "engine/io/Content.h"

namespace Game {
namespace {

using Json = nlohmann::json;

// These three helpers and the table in UnusedContent both spell out the folders and suffixes, so
// they have to change together.
std::filesystem::path TemplateFile(const std::string& name) {
    return Engine::Content::PathOf("templates/" + name + ".json");
}
std::filesystem::path ControllerFile(const std::string& name) {
    return Engine::Content::PathOf("anim/" + name + ".controller.json");
}
std::filesystem::path ClipFile(const std::string& name) {
    return Engine::Content::PathOf("anim/" + name + ".clip.json");
}

// None for a file that is missing or does not parse: the loader reports those.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // With exceptions off, text that does not parse gives a discarded value. It is neither array
    // nor object, so callers pass over it just as they do null.
    return Json::parse(in, nullptr, false);
}

class Walker {
public:
    explicit Walker(ContentUse& use) : _use(use) {}

    // Goes by key names at any depth, without regard to the component they belong to. A known key
    // whose value has another type, such as a "template" holding an object, falls through to the
    // last branch and is walked like any other.
    void Walk(const Json& j) {
        if (j.is_array())
            for (const Json& item : j) Walk(item);
        if (!j.is_object()) return;
        for (const auto& [key, value] : j.items()) {
            if (key == "template" && value.is_string()) {
                Template(value.get<std::string>());
            } else if (key == "controller" && value.is_string()) {
                Controller(value.get<std::string>());
            } else if (key == "clip" && value.is_string()) {  // an audio source's
                _use.sounds.insert(value.get<std::string>());
            } else if ((key == "SEList" || key == "BGMList") && value.is_array()) {
                for (const Json& name : value)
                    if (name.is_string()) _use.sounds.insert(name.get<std::string>());
            } else {
                Walk(value);
            }
        }
    }

private:
    void Template(const std::string& name) {
        // The insert fails for a name already present. That saves a second read and also ends the
        // recursion when templates name each other in a circle.
        if (!_use.templates.insert(name).second) return;
        Walk(ReadJson(TemplateFile(name)));
    }
    void Controller(const std::string& name) {
        if (!_use.controllers.insert(name).second) return;
        const Json document = ReadJson(ControllerFile(name));
        // This document is not handed to Walk, because "clip" names an animation clip here, while
        // Walk would count it as a sound.
        if (!document.is_object() || !document.contains("states")) return;
        for (const Json& state : document["states"])
            if (state.is_object() && state.contains("clip") && state["clip"].is_string())
                _use.clips.insert(state["clip"].get<std::string>());
    }

    ContentUse& _use;
};

}  // namespace

void ContentUse::AddScene(const std::filesystem::path& scene) {
    Walker(*this).Walk(ReadJson(scene));
}

// The names come from every scene added so far; `scene` is only put first. For the files of one
// scene alone, use a ContentUse that has seen no other.
std::vector<std::filesystem::path> ContentUse::Files(const std::filesystem::path& scene) const {
    std::vector<std::filesystem::path> files{scene};
    for (const std::string& name : templates) files.push_back(TemplateFile(name));
    for (const std::string& name : controllers) files.push_back(ControllerFile(name));
    for (const std::string& name : clips) files.push_back(ClipFile(name));
    return files;
}

std::vector<std::filesystem::path> UnusedContent(const ContentUse& use) {
    std::vector<std::filesystem::path> unused;
    // Each folder, the suffix of its files and the names in use.
    const struct {
        const char* folder;
        const char* suffix;
        const std::set<std::string>& used;
    } kinds[] = {{"templates", ".json", use.templates},
                 {"anim", ".controller.json", use.controllers},
                 {"anim", ".clip.json", use.clips},
                 {"sounds", ".wav", use.sounds},
                 {"sounds", ".ogg", use.sounds}};
    // A folder that holds two kinds is read once for each suffix, so the result is ordered by
    // table row, then by path.
    for (const auto& kind : kinds) {
        std::error_code error;
        std::set<std::filesystem::path> files;  // in name order, whatever the folder's order
        for (const auto& entry :
             std::filesystem::directory_iterator(Engine::Content::PathOf(kind.folder), error))
            if (entry.is_regular_file(error)) files.insert(entry.path());
        const std::string suffix = kind.suffix;
        for (const std::filesystem::path& file : files) {
            const std::string name = file.filename().string();
            // The size test turns away a file called just ".json", whose stem would be empty.
            if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
            // In templates, "runner.json" gives "runner" and goes on; "a.b.json" gives "a.b" and
            // is passed over below, so it is never listed.
            const std::string stem = name.substr(0, name.size() - suffix.size());
            // A controller's file is no template, and no clip: the suffixes tell them apart.
            if (kind.suffix == std::string_view(".json") && stem.find('.') != std::string::npos)
                continue;
            // Sounds are named without a suffix, so using "coin" spares both coin.wav and
            // coin.ogg.
            if (!kind.used.count(stem)) unused.push_back(file);
        }
    }
    return unused;
}

}  // namespace Game
