// Saving and loading records as JSON files. Records say how they map to JSON the usual
// nlohmann-json way (NLOHMANN_DEFINE_TYPE_INTRUSIVE, or to_json/from_json beside the type),
// which writes each field under its name. Nothing is kept between calls.
//
// Errors are passed on, never caught or logged: file errors as std::filesystem::filesystem_error
// (code() tells which: std::errc::no_such_file_or_directory for a missing file or folder,
// std::errc::permission_denied, ...), JSON errors as nlohmann::json::exception.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace Core::Utils {

class JsonSaver {
public:
    JsonSaver() = delete;

    // Writes the compact JSON text of `data` (no indentation) to `path`, creating the file or
    // replacing its whole content. The replacement goes through a temporary file beside it
    // and a rename, so a failed or interrupted save leaves the previous file as it was.
    template <class T>
    static void Save(const T& data, const std::filesystem::path& path) {
        WriteText(path, nlohmann::json(data).dump());
    }

    // Reads the whole file at `path` and parses it into a new record.
    template <class T>
    static T Load(const std::filesystem::path& path) {
        return nlohmann::json::parse(ReadText(path)).template get<T>();
    }

    // Whether a regular file exists at `path`; false whenever that cannot be confirmed.
    static bool Exists(const std::filesystem::path& path);

private:
    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, std::string_view text);
};

}  // namespace Core::Utils
