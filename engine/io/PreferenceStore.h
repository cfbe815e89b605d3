// The preference store: integers by text key, kept in one JSON file ({"Money":300}). The
// store owns its values in memory; every Save replaces the whole file atomically and durably
// (temporary file in the same folder, flush to disk, rename, sync the folder), so a process
// killed at any moment leaves either the old or the new contents, never a mix.
// A file that was read but does not hold a JSON object of 32-bit integers is corrupt: it is
// kept aside (renamed "<file>.corrupt-N", the next free N) and the store starts empty. A
// file that exists but cannot be read (a permission or I/O error, a folder at the path) may
// still hold the player's values: it stays where it is, the store starts with defaults for
// this run and never saves over it, and both are logged. Not thread-safe: use it from the
// main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    // Opens (reads) the store's file; a missing file is an empty store. Temporary files left
    // by an interrupted save are removed; their contents were never confirmed to anyone.
    explicit PreferenceStore(std::filesystem::path file);

    // --- values (in memory until Save) --------------------------------------------------------
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Keys are any UTF-8 text; throws std::invalid_argument for a key that is not, so that a
    // bad key can never make later saves fail.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // --- file ---------------------------------------------------------------------------------
    // Writes the file, creating its folder when missing. Throws std::system_error (a
    // std::runtime_error naming the file and the OS error) when it cannot; the previous file
    // is then left as it was. Does nothing but log (once) while CanSave is false.
    void Save();
    // False when the file existed but could not be read: this run's values are not saved
    // over it.
    bool CanSave() const { return !_unread; }

    // Runs after every successful Save of any store, with the file written. Where files live
    // in memory first (the browser's storage), the platform makes them lasting from here; an
    // error it throws reaches the caller of Save. One per process; empty removes it.
    using SavedHook = std::function<void(const std::filesystem::path& file)>;
    static void SetSavedHook(SavedHook hook);

    const std::filesystem::path& File() const { return _file; }
    // Where a kept-aside unreadable file went, empty when none was found.
    const std::filesystem::path& KeptAside() const { return _keptAside; }

    // The user's data folder file: $XDG_DATA_HOME/tangle-race/prefs.json when that variable
    // holds an absolute path, else ~/.local/share/tangle-race/prefs.json.
    static std::filesystem::path DefaultFile();

private:
    void Read();

    std::filesystem::path _file;
    std::filesystem::path _keptAside;
    std::map<std::string, int, std::less<>> _values;
    bool _unread = false;  // the file exists but could not be read
    bool _toldNotSaving = false;
};

// The process's store, for game code (opened by the shell from --prefs). Main thread only.
class Prefs {
public:
    // Opens the store at this file, replacing any store opened before (references obtained
    // from Store() before then dangle).
    static PreferenceStore& Open(std::filesystem::path file);
    static void Close();
    static bool IsOpen();
    static PreferenceStore& Store();  // throws std::logic_error when no store is open

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void Save() { Store().Save(); }
};

}  // namespace Engine
