// The preference store: integers by text key, kept in one file. Every Save replaces the
// whole file atomically and durably (temporary file, flush to disk, rename, sync the
// folder), so a process killed at any moment leaves either the old or the new contents.
// A file that cannot be read is kept aside (renamed with a ".corrupt-N" suffix) and the
// store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    // Opens (reads) the store's file; a missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);  // in memory until Save
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file; throws std::runtime_error (naming the file) when it cannot.
    void Save();

    const std::filesystem::path& File() const { return _file; }
    // Where a kept-aside unreadable file went, empty when none was found.
    const std::filesystem::path& KeptAside() const { return _keptAside; }

    // The user's data folder file: $XDG_DATA_HOME/tangle-race/prefs.json, else
    // ~/.local/share/tangle-race/prefs.json.
    static std::filesystem::path DefaultFile();

private:
    std::filesystem::path _file;
    std::filesystem::path _keptAside;
    std::map<std::string, int, std::less<>> _values;
};

// The process's store, for game code (set up by the shell from --prefs).
class Prefs {
public:
    static void Open(std::filesystem::path file);
    static PreferenceStore& Store();  // throws std::logic_error before Open
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void Save() { Store().Save(); }
};

}  // namespace Engine
