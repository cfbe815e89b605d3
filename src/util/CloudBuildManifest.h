// What the build service records about a build, read from its JSON manifest, a text resource
// named "CloudBuildManifest" in content/resources (CloudBuildManifest, .json or .txt). A
// manifest is a plain value; Load makes a new one on each call.
//
// Every key is read as text; absent keys and null leave their field empty. Numbers and
// booleans are taken as their JSON text (a build number may be written as 57 or "57");
// lists and objects are refused (nlohmann::json::type_error).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

class CloudBuildManifest {
public:
    // The text resource the build service adds.
    static constexpr std::string_view ResourceName = "CloudBuildManifest";

    // --- loading --------------------------------------------------------------------------
    // The manifest from the text resource; none when the resource is absent. Malformed JSON
    // is passed on as nlohmann::json::exception. Main thread (it reads content).
    static std::optional<CloudBuildManifest> Load();
    // The manifest from JSON text; the same rules and errors.
    static CloudBuildManifest Parse(std::string_view jsonText);

    // --- version --------------------------------------------------------------------------
    // "{0}({1})" with the application version and the build number: "1.2.0(57)"; an empty
    // build number gives "1.2.0()".
    std::string GetVerion() const;

    // --- fields ---------------------------------------------------------------------------
    const std::string& ScmCommitId() const { return scmCommitId; }
    const std::string& ScmBranch() const { return scmBranch; }
    const std::string& BuildNumber() const { return buildNumber; }
    const std::string& BuildStartTime() const { return buildStartTime; }
    const std::string& ProjectId() const { return projectId; }
    const std::string& BundleId() const { return bundleId; }
    const std::string& EngineVersion() const { return engineVersion; }
    const std::string& XCodeVersion() const { return xcodeVersion; }
    const std::string& CloudBuildTargetName() const { return cloudBuildTargetName; }

    // JSON form: one key per field, named as the field.
    friend void to_json(nlohmann::json& j, const CloudBuildManifest& manifest);
    friend void from_json(const nlohmann::json& j, CloudBuildManifest& manifest);

private:
    std::string scmCommitId;
    std::string scmBranch;
    std::string buildNumber;
    std::string buildStartTime;
    std::string projectId;
    std::string bundleId;
    std::string engineVersion;
    std::string xcodeVersion;
    std::string cloudBuildTargetName;
};
