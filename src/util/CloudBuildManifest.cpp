/*
 * Turns the build service's JSON text into a manifest and back. Load fetches the resource text and
 * hands it to Parse, whose get call runs from_json; that passes each key through ReadText, which
 * reduces strings, numbers and booleans to text.
 */
#include "src/util/CloudBuildManifest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Content.h"
#include "src/util/ApplicationVersion.h"

namespace {

// Build services disagree on whether numbers are quoted; both read as the same text.
void ReadText(const nlohmann::json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        // Clearing matters when the target already holds a value: an absent key must not leave the
        // old text behind.
        out.clear();
    } else if (it->is_string()) {
        out = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
        // The text comes from the parsed value, not the source spelling: 57 gives "57", but 1.10
        // gives "1.1".
        out = it->dump();
    } else {
        out = it->get<std::string>();  // throws the library's type error, naming the value
    }
}

}  // namespace

std::optional<CloudBuildManifest> CloudBuildManifest::Load() {
    const std::optional<std::string> text = Engine::TextResources::Load(ResourceName);
    // Only a missing resource gives none; text that is present but malformed throws from Parse.
    if (!text) return std::nullopt;
    return Parse(*text);
}

CloudBuildManifest CloudBuildManifest::Parse(std::string_view jsonText) {
    return nlohmann::json::parse(jsonText).get<CloudBuildManifest>();
}

std::string CloudBuildManifest::GetVerion() const {
    return fmt::format("{0}({1})", Core::Utils::ApplicationVersion(), buildNumber);
}

void to_json(nlohmann::json& j, const CloudBuildManifest& m) {
    j = nlohmann::json{{"scmCommitId", m.scmCommitId},
                       {"scmBranch", m.scmBranch},
                       {"buildNumber", m.buildNumber},
                       {"buildStartTime", m.buildStartTime},
                       {"projectId", m.projectId},
                       {"bundleId", m.bundleId},
                       {"engineVersion", m.engineVersion},
                       {"xcodeVersion", m.xcodeVersion},
                       {"cloudBuildTargetName", m.cloudBuildTargetName}};
}

void from_json(const nlohmann::json& j, CloudBuildManifest& m) {
    // Without this check find would report every key as absent on a list or plain value, and the
    // result would be an empty manifest instead of an error.
    if (!j.is_object())
        throw nlohmann::json::type_error::create(
            302, std::string("the build manifest must be an object, but is ") + j.type_name(), &j);
    // Fields are filled in turn, so a refused value leaves the earlier ones already assigned.
    // Parse never returns such a half-filled manifest, as the exception discards it.
    ReadText(j, "scmCommitId", m.scmCommitId);
    ReadText(j, "scmBranch", m.scmBranch);
    ReadText(j, "buildNumber", m.buildNumber);
    ReadText(j, "buildStartTime", m.buildStartTime);
    ReadText(j, "projectId", m.projectId);
    ReadText(j, "bundleId", m.bundleId);
    ReadText(j, "engineVersion", m.engineVersion);
    ReadText(j, "xcodeVersion", m.xcodeVersion);
    ReadText(j, "cloudBuildTargetName", m.cloudBuildTargetName);
}
