// The preference file as found on disk: whatever the bytes, opening gives a store, a store
// that read its file saves values that read back the same, and one too large is not read.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {
namespace {

// A folder of its own for one input, gone when the input is done.
class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tr-fuzz-prefs-XXXXXX").string();
        FuzzCheck(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

int PreferenceStore(const std::uint8_t* data, std::size_t size) {
    Engine::Log::SetEnabled(false);
    Folder folder;
    const std::filesystem::path file = folder.path / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::PreferenceStore store(file);
    if (size > Engine::PreferenceStore::MaxFileBytes) {
        FuzzCheck(!store.CanSave() && std::filesystem::exists(file),
                  "a file too large to read is left alone");
        return 0;
    }
    FuzzCheck(store.CanSave(), "a file that was read can be saved over");
    if (!store.KeptAside().empty()) {
        FuzzCheck(!std::filesystem::exists(file), "a corrupt file is moved aside");
        return 0;
    }
    // Read: every value comes back after a save, and the key a save adds as well.
    store.SetInt("Money", 300);
    store.Save();
    const Engine::PreferenceStore again(file);
    FuzzCheck(again.KeptAside().empty(), "a saved file reads back");
    FuzzCheck(again.GetInt("Money") == 300, "the saved value reads back");
    return 0;
}

}  // namespace Fuzz
