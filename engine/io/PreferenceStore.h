// The preference store: integers by text key, kept in one JSON file ({"Money":300}). The
// store owns its values in memory; every Save replaces the whole file atomically and durably
// (temporary file in the same folder, flush to disk, rename, sync the folder), so a process
// killed at any moment leaves either the old or the new contents, never a mix.
// One writer per file: a store takes the file's lock ("<file>.lock", see FileLock) when it
// opens, and only the holder writes anything in the folder: saves, kept-aside files, and the
// removal of temporary files that interrupted saves left (each save's own is unique to it).
// A store whose file another process holds reads it but never saves; Prefs::Open refuses it.
// A file that was read but does not hold a JSON object of 32-bit integers is corrupt: it is
// kept aside (renamed "<file>.corrupt-N", the next free N) and the store starts empty. A
// file that exists but cannot be read (a permission or I/O error, a folder at the path, more
// than MaxFileBytes) may still hold the player's values: it stays where it is, the store
// starts with defaults for this run and never saves over it, and says so once. Not
// thread-safe: use it from the main thread.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileLock.h"

namespace Engine {

class PreferenceStore {
public:
    // A preference file holds a handful of integers; anything larger is not read at all.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // Opens (reads) the store's file, creating its folder and taking its lock; a missing file
    // is an empty store. The lock's holder removes the temporary files of interrupted saves:
    // no other writer is alive, and their contents were never confirmed to anyone.
    explicit PreferenceStore(std::filesystem::path file);

    // --- values (in memory until Save) --------------------------------------------------------
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Keys are any UTF-8 text; throws std::invalid_argument for a key that is not, so that a
    // bad key can never make later saves fail.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // Makes room for a key that is not stored yet, so that setting it the first time
    // allocates nothing (a game sets some keys first mid-race). Keeps nothing for a stored key
    // or one that is not UTF-8.
    void Reserve(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // --- file ---------------------------------------------------------------------------------
    // Writes the file, creating its folder when missing, and returns true. Throws
    // std::system_error (a std::runtime_error naming the file and the OS error) when it
    // cannot; the previous file is then left as it was, and the next Save tries again (also
    // for the lock, when it could not be taken at open). Returns false, writing nothing,
    // while CanSave is false.
    bool Save();
    // False when this run never saves: the file existed but could not be read, another
    // process holds its lock, or it changed on disk before this run could take the lock. The
    // reason was logged once (not for InUseElsewhere, which the opener reports).
    bool CanSave() const { return !_unread && !_refused; }
    // Another process held the file's lock when the store opened.
    bool InUseElsewhere() const { return _lock.GetState() == FileLock::State::Busy; }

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
    void TakeLock();
    void TakeLockLate();
    void Read();
    void TakeOwnership();
    void Refuse(std::string_view reason);

    std::filesystem::path _file;
    std::filesystem::path _folder;  // the file's, made once: a save copies no path
    std::filesystem::path _keptAside;
    using Values = std::map<std::string, int, std::less<>>;
    Values _values;
    std::vector<Values::node_type> _room;  // reserved keys' entries, not yet in _values
    FileLock _lock;
    // What was at the path when it was read (device, inode, size, modification time; zeros
    // for nothing): a store that takes the lock late saves only over the file it read.
    std::array<long long, 4> _seen{};
    std::string _text;      // the JSON written by the last save, its buffer reused
    std::string _tempName;  // the last save's temporary file name, its buffer reused
    std::string _corrupt;   // why the file read does not parse, while it is still in place
    bool _unread = false;   // the file exists but could not be read
    bool _refused = false;  // another process has the file, or changed it before the lock
};

// The process's store, for game code (opened by the shell from --prefs). Main thread only.
class Prefs {
public:
    // Opens the store at this file, replacing any store opened before (references obtained
    // from Store() before then dangle). Throws std::runtime_error, keeping no store open,
    // when another process holds the file: this process would be its second writer.
    static PreferenceStore& Open(std::filesystem::path file);
    static void Close();
    static bool IsOpen();
    static PreferenceStore& Store();  // throws std::logic_error when no store is open

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void Reserve(std::string_view key) { Store().Reserve(key); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static bool Save() { return Store().Save(); }
};

}  // namespace Engine
