#include "engine/motion/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include <map>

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

// Every failure, from the JSON text up, is said as "FILE: what".
template <class Read>
auto Parse(std::string_view text, const std::filesystem::path& file, Read&& read) {
    nlohmann::json json;
    try {
        json = ParseJsonText(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (1e999).
        throw AnimationFileError(file.string() + ": not valid JSON: " + e.what());
    }
    try {
        auto value = read(json, file.stem().stem().string());
        ReleaseJson(json);
        return value;
    } catch (const AnimationFileError&) {
        throw;  // names its own file already
    } catch (const std::exception& e) {
        throw AnimationFileError(file.string() + ": " + e.what());
    }
}

template <class T, class Read>
std::shared_ptr<const T> LoadCached(
    std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
    const std::filesystem::path& file, Read&& read) {
    const std::string key = file.string();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    auto loaded = std::make_shared<const T>(Parse(ReadText(file), file, read));
    cache.emplace(key, loaded);
    return loaded;
}

AnimationClip ReadClip(const nlohmann::json& json, std::string stem) {
    return AnimationClip::FromJson(json, std::move(stem));
}

AnimatorController ReadController(const nlohmann::json& json, std::string stem) {
    return AnimatorController::FromJson(json, std::move(stem), [&](const std::string& clip) {
        try {
            return AnimationLibrary::LoadClip(clip);
        } catch (const AnimationFileError& e) {
            // Said from the controller's side, so the message starts at the file that
            // was asked for.
            throw std::runtime_error(e.what());
        }
    });
}

}  // namespace

std::filesystem::path AnimationLibrary::ClipPath(std::string_view name) {
    return FileOf(name, ClipSuffix);
}

std::filesystem::path AnimationLibrary::ControllerPath(std::string_view name) {
    return FileOf(name, ControllerSuffix);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view name) {
    return LoadCached(Clips(), ClipPath(name), ReadClip);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view name) {
    return LoadCached(Controllers(), ControllerPath(name), ReadController);
}

AnimationClip AnimationLibrary::ParseClip(std::string_view text,
                                          const std::filesystem::path& file) {
    return Parse(text, file, ReadClip);
}

AnimatorController AnimationLibrary::ParseController(std::string_view text,
                                                     const std::filesystem::path& file) {
    return Parse(text, file, ReadController);
}

void AnimationLibrary::Clear() {
    Clips().clear();
    Controllers().clear();
}

}  // namespace Engine
