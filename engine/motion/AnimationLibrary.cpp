#include "engine/motion/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/io/Content.h"

namespace Engine {
namespace {

constexpr std::string_view ClipSuffix = ".clip.json";
constexpr std::string_view ControllerSuffix = ".controller.json";

std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    return clips;
}
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> all;
    return all;
}

std::filesystem::path FileOf(std::string_view name, std::string_view suffix) {
    std::string file(name);
    if (file.size() < suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        file += suffix;
    const std::filesystem::path relative(file);
    bool escapes = name.empty() || relative.is_absolute() || file.find('\\') != std::string::npos;
    for (const auto& part : relative) escapes = escapes || part == "..";
    if (escapes)
        throw AnimationFileError("\"" + std::string(name) +
                                 "\" is not a name of a file under content/anim");
    return Content::PathOf("anim/" + file);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AnimationFileError(file.string() + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw AnimationFileError(file.string() + ": not valid JSON: " + e.what());
    }
}

template <class T, class Read>
std::shared_ptr<const T> LoadCached(
    std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
    const std::filesystem::path& file, Read&& read) {
    const std::string key = file.string();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    const nlohmann::json json = ReadJson(file);
    std::shared_ptr<const T> loaded;
    try {
        loaded = std::make_shared<const T>(read(json, file.stem().stem().string()));
    } catch (const AnimationFileError&) {
        throw;  // names its own file already
    } catch (const std::exception& e) {
        throw AnimationFileError(key + ": " + e.what());
    }
    cache.emplace(key, loaded);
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
    return LoadCached(Clips(), ClipPath(name), [](const nlohmann::json& j, std::string stem) {
        return AnimationClip::FromJson(j, std::move(stem));
    });
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view name) {
    const std::filesystem::path file = ControllerPath(name);
    return LoadCached(Controllers(), file, [&](const nlohmann::json& j, std::string stem) {
        return AnimatorController::FromJson(j, std::move(stem), [&](const std::string& clip) {
            try {
                return LoadClip(clip);
            } catch (const AnimationFileError& e) {
                // Said from the controller's side, so the message starts at the file that
                // was asked for.
                throw std::runtime_error(e.what());
            }
        });
    });
}

void AnimationLibrary::Clear() {
    Clips().clear();
    Controllers().clear();
}

}  // namespace Engine
