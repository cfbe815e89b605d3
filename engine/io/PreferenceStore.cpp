#include "engine/io/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileDescriptor.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// ReplaceFile builds names from this marker and the suffix length, and RemoveStaleTempFiles
// recognises them by the same two, so both must change together.
constexpr const char* TempMarker = ".tmp-";
constexpr std::size_t TempSuffixLength = 6;  // mkstemp's XXXXXX

[[noreturn]] void ThrowSaveError(const fs::path& file, const char* step, int error) {
    throw std::system_error(error, std::system_category(),
                            fmt::format("cannot save preferences to {} ({})", file.string(), step));
}

// A bare "prefs.json" has an empty parent path, which cannot be opened as a folder; it becomes
// ".".
fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Syncs a folder so that entries created or renamed in it survive a power cut. Returns 0 or
// the OS error; folders that cannot be synced on this file system count as synced.
int SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    // The returned errno is copied before the descriptor's destructor calls close, which could
    // overwrite it.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// Creates the folder and its missing ancestors, syncing the parent of each new one.
void CreateFolder(const fs::path& file, const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return;  // the usual case, without a path copied
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (::stat(p.c_str(), &info) == 0) break;
        if (errno != ENOENT) ThrowSaveError(file, "cannot inspect its folder", errno);
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST)
            ThrowSaveError(file, "cannot create its folder", errno);
        if (int error = SyncFolder(FolderOf(*it)))
            ThrowSaveError(file, "cannot sync its folder", error);
    }
}

void WriteAll(const fs::path& file, int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the pointer and the count move on by what was
        // written. A signal that interrupts it before any byte is written leads to a retry.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowSaveError(file, "cannot write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The values as a JSON object, keys in order, in the text's reused buffer (a save in the
// middle of a race allocates nothing once the buffer has grown to the store's size).
void WriteJson(const std::map<std::string, int, std::less<>>& values, std::string& text) {
    static constexpr char Hex[] = "0123456789abcdef";
    text.clear();
    text.push_back('{');
    for (const auto& [key, value] : values) {
        if (text.size() > 1) text.push_back(',');
        text.push_back('"');
        for (const char c : key) {
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
                case '"':
                    text.append("\\\"");
                    break;
                case '\\':
                    text.append("\\\\");
                    break;
                case '\b':
                    text.append("\\b");
                    break;
                case '\f':
                    text.append("\\f");
                    break;
                case '\n':
                    text.append("\\n");
                    break;
                case '\r':
                    text.append("\\r");
                    break;
                case '\t':
                    text.append("\\t");
                    break;
                default:
                    if (byte < 0x20) {
                        text.append("\\u00").push_back(Hex[byte >> 4]);
                        text.push_back(Hex[byte & 0xF]);
                    } else {
                        text.push_back(c);
                    }
            }
        }
        text.append("\":");
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, value).ptr;
        text.append(number, end);
    }
    text.push_back('}');
}

// Replaces the file with the text: temporary file, flush, rename, sync the folder. `tempName`
// is the caller's buffer for the temporary file's name, reused from save to save.
void ReplaceFile(const fs::path& file, const fs::path& folder, const std::string& text,
                 std::string& tempName) {
    CreateFolder(file, folder);

    tempName.assign(file.native()).append(TempMarker).append(TempSuffixLength, 'X');
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.Get() < 0) ThrowSaveError(file, "cannot create a temporary file", errno);
    // Removes the temporary file unless it became the store's file.
    struct TempGuard {
        const std::string& name;
        bool renamed = false;
        ~TempGuard() {
            if (!renamed) ::unlink(name.c_str());
        }
    } guard{tempName};

    WriteAll(file, fd.Get(), text);
    if (::fsync(fd.Get()) != 0) ThrowSaveError(file, "cannot flush to disk", errno);
    if (int error = fd.Close()) ThrowSaveError(file, "cannot close", error);
    if (::rename(tempName.c_str(), file.c_str()) != 0)
        ThrowSaveError(file, "cannot replace", errno);
    guard.renamed = true;
    // The new contents are in place; without this sync a power cut could still bring the old
    // ones back, so a failure is reported rather than passed over.
    if (int error = SyncFolder(folder)) ThrowSaveError(file, "cannot sync its folder", error);
}

// Temporary files of saves that were interrupted before their rename.
void RemoveStaleTempFiles(const fs::path& file) {
    const std::string prefix = file.filename().string() + TempMarker;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that does not exist yet just ends the
    // loop, and the store can still open.
    for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "prefs.json" the prefix "prefs.json.tmp-" has 15 characters, so a match is exactly
        // 21 long. Longer or shorter names with the same beginning are left alone.
        if (name.size() == prefix.size() + TempSuffixLength && name.starts_with(prefix) &&
            it->is_regular_file(ec))
            ::unlink(it->path().c_str());
    }
}

enum class ReadOutcome { Missing, Read, NotAFile, TooBig, Failed };

using Stamp = std::array<long long, 4>;

Stamp StampOf(const struct stat& info) {
    return {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// What is at the path now; zeros when nothing is.
Stamp StampAt(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? StampOf(info) : Stamp{};
}

ReadOutcome ReadWholeFile(const fs::path& file, std::string& text, int& error, Stamp& seen) {
    // Non-blocking so that a pipe at this path cannot hang the start-up.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = errno;
        return error == ENOENT || error == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = errno;
        return ReadOutcome::Failed;
    }
    seen = StampOf(info);
    if (!S_ISREG(info.st_mode)) return ReadOutcome::NotAFile;
    // The size first, so that a huge (or sparse) file is never read; the count of bytes
    // read as well, for a file that grows while it is read.
    constexpr std::size_t limit = PreferenceStore::MaxFileBytes;
    if (static_cast<unsigned long long>(info.st_size) > limit) return ReadOutcome::TooBig;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return ReadOutcome::Failed;
        }
        if (got == 0) return ReadOutcome::Read;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) return ReadOutcome::TooBig;
    }
}

// The values of a file's text, or none (with the reason) when it is not an object of 32-bit
// integers.
std::optional<std::map<std::string, int, std::less<>>> ParseValues(const std::string& text,
                                                                   std::string& reason) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reason = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        bool fits = false;
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those too, so the unsigned test has to come first. 3000000000 is above 2147483647 and is
        // refused, -5 passes through the signed branch, and 1.0 is a floating-point number that
        // matches neither.
        if (value.is_number_unsigned())
            fits = value.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        else if (value.is_number_integer())
            fits = value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        // One bad value rejects the whole file. Taking the good ones alone would let the next Save
        // drop the rest for good.
        if (!fits) {
            reason = fmt::format("the value of \"{}\" is not a 32-bit integer", key);
            return std::nullopt;
        }
        values[key] = value.get<int>();
    }
    return values;
}

// Renames an unreadable file to the first free "<file>.corrupt-N"; empty when it cannot.
fs::path KeepAside(const fs::path& file) {
    // rename would silently replace an existing file, so a free number is looked for first: with
    // ".corrupt-1" present the result is ".corrupt-2". lstat also counts a dangling symbolic link
    // as taken.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (errno != ENOENT) break;
        if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        break;
    }
    return {};
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), what a JSON
// writer accepts; checked in place, as a new key may be set in the middle of a race.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high) return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += more;
    }
    return true;
}

// A static inside a function is built on first use, so a hook may be set before the other globals
// of the program are initialised.
PreferenceStore::SavedHook& SavedHookStorage() {
    static PreferenceStore::SavedHook hook;
    return hook;
}

std::unique_ptr<PreferenceStore>& ProcessStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : _file(std::move(file)), _folder(FolderOf(_file)) {
    // Room for the saves' buffers now, so that a save during play allocates nothing.
    _tempName.reserve(_file.native().size() + std::char_traits<char>::length(TempMarker) +
                      TempSuffixLength);
    _text.reserve(1024);
    TakeLock();
    Read();
    if (_unread && _lock.IsHeld()) _lock.Release();  // never saves: keeps nobody out
    if (InUseElsewhere()) _refused = true;           // the opener says so
    if (_lock.IsHeld()) TakeOwnership();
}

void PreferenceStore::TakeLock() {
    try {
        CreateFolder(_file, _folder);
    } catch (const std::system_error&) {
        return;  // tried again, and reported, by the first save
    }
    _lock = FileLock::TryLock(_file);
}

// The lock could not be taken at open (a full disk, a folder not yet writable): it is taken
// now, but only over the file this run read, or nothing another writer saved would be safe.
void PreferenceStore::TakeLockLate() {
    CreateFolder(_file, _folder);
    FileLock lock = FileLock::TryLock(_file);
    switch (lock.GetState()) {
        case FileLock::State::Held:
            break;
        case FileLock::State::Busy:
            Refuse("is now in use by another process");
            return;
        default:
            ThrowSaveError(_file, "cannot lock it", lock.Error());
    }
    if (StampAt(_file) != _seen) {
        Refuse("was changed by another process since this run read it");
        return;
    }
    _lock = std::move(lock);
    TakeOwnership();
}

void PreferenceStore::Refuse(std::string_view reason) {
    _refused = true;
    Log::Error("preference file {} {}; this run does not save over it", _file.string(), reason);
}

void PreferenceStore::Read() {
    std::string text;
    int error = 0;
    std::string reason;
    switch (ReadWholeFile(_file, text, error, _seen)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::NotAFile:
            // Moving a folder out of the way would surprise whoever put it there.
            _unread = true;
            Log::Error(
                "preference file {} is not a file; using defaults for this run and not saving "
                "over it",
                _file.string());
            return;
        case ReadOutcome::TooBig:
            // No store writes that much: whatever it is, it is not ours to replace.
            _unread = true;
            Log::Error(
                "preference file {} is larger than the {} bytes a preference file may hold; it "
                "is left as it is, this run uses defaults and does not save over it",
                _file.string(), MaxFileBytes);
            return;
        case ReadOutcome::Failed:
            // Not corruption: the bytes were never seen, and may well hold the balance.
            _unread = true;
            Log::Error(
                "preference file {} cannot be read ({}); it is left as it is, this run uses "
                "defaults and does not save over it",
                _file.string(), std::system_category().message(error));
            return;
        case ReadOutcome::Read:
            if (auto values = ParseValues(text, reason)) {
                _values = std::move(*values);
                return;
            }
            _corrupt = reason;
            return;
    }
}

// The lock's holder only: with no other writer alive, every temporary file left is stale, and
// no other store is about to save over a corrupt file.
void PreferenceStore::TakeOwnership() {
    RemoveStaleTempFiles(_file);
    if (_corrupt.empty()) return;
    _keptAside = KeepAside(_file);
    if (_keptAside.empty())
        Log::Error("preference file {} cannot be read ({}) nor moved aside; starting empty",
                   _file.string(), _corrupt);
    else
        Log::Warning("preference file {} cannot be read ({}); kept aside as {}; starting empty",
                     _file.string(), _corrupt, _keptAside.string());
    _corrupt.clear();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    // The map's std::less<> lets a string_view be compared directly, without building a
    // std::string for the lookup.
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = value;
        return;
    }
    if (!IsUtf8(key)) throw std::invalid_argument("preference key is not UTF-8 text");
    const auto reserved = std::find_if(_room.begin(), _room.end(),
                                       [&](const Values::node_type& n) { return n.key() == key; });
    if (reserved == _room.end()) {
        _values.emplace(std::string(key), value);
        return;
    }
    std::swap(*reserved, _room.back());
    _room.back().mapped() = value;
    _values.insert(std::move(_room.back()));
    _room.pop_back();
}

void PreferenceStore::Reserve(std::string_view key) {
    if (_values.contains(key) || !IsUtf8(key) ||
        std::any_of(_room.begin(), _room.end(),
                    [&](const Values::node_type& n) { return n.key() == key; }))
        return;
    Values one;
    one.emplace(std::string(key), 0);
    _room.push_back(one.extract(one.begin()));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void PreferenceStore::DeleteAll() {
    _values.clear();
}

bool PreferenceStore::Save() {
    if (!CanSave()) return false;
    if (!_lock.IsHeld()) {
        TakeLockLate();
        if (!CanSave()) return false;
    }
    WriteJson(_values, _text);
    ReplaceFile(_file, _folder, _text, _tempName);
    if (const SavedHook& hook = SavedHookStorage()) hook(_file);
    return true;
}

void PreferenceStore::SetSavedHook(SavedHook hook) {
    SavedHookStorage() = std::move(hook);
}

std::filesystem::path PreferenceStore::DefaultFile() {
    const fs::path leaf = fs::path("tangle-race") / "prefs.json";
    // An unset, empty or relative value is passed over: XDG_DATA_HOME=data would make the location
    // depend on the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / leaf;
    // An empty HOME counts as unset; joined as it is, it would give the relative path
    // ".local/share".
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / leaf;
    // No home at all (a bare service account): the working folder is the only place left.
    return leaf;
}

PreferenceStore& Prefs::Open(std::filesystem::path file) {
    auto& store = ProcessStore();
    store.reset();
    store = std::make_unique<PreferenceStore>(std::move(file));
    if (store->InUseElsewhere()) {
        const std::string message = fmt::format(
            "preference file {} is in use by another process (it holds {}); only one may write "
            "it at a time",
            store->File().string(), FileLock::LockFileOf(store->File()).string());
        store.reset();
        throw std::runtime_error(message);
    }
    return *store;
}

void Prefs::Close() {
    ProcessStore().reset();
}

bool Prefs::IsOpen() {
    return ProcessStore() != nullptr;
}

PreferenceStore& Prefs::Store() {
    auto& store = ProcessStore();
    if (!store) throw std::logic_error("the preference store is used before Prefs::Open");
    return *store;
}

}  // namespace Engine
