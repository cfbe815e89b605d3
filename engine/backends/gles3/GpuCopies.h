// The GPU copies of meshes or textures by the ids of what they copy, sorted in one vector whose
// room is made up front: a mesh or texture first drawn mid-race (a new glyph page, a detail
// level first needed) then costs no heap allocation while the room lasts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

template <class Copy>
class GpuCopies {
public:
    using Entry = std::pair<std::uint64_t, Copy>;

    explicit GpuCopies(std::size_t room) { _entries.reserve(room); }

    // The copy of `id`, a value-initialised one added where there is none. Good until the
    // next call that adds or removes one.
    Copy& operator[](std::uint64_t id) {
        const auto it = At(id);
        return it != _entries.end() && it->first == id ? it->second
                                                       : _entries.insert(it, {id, Copy{}})->second;
    }
    // The copy of `id`, or nullptr.
    Copy* Find(std::uint64_t id) {
        const auto it = At(id);
        return it != _entries.end() && it->first == id ? &it->second : nullptr;
    }
    void Erase(std::uint64_t id) {
        const auto it = At(id);
        if (it != _entries.end() && it->first == id) _entries.erase(it);
    }

    std::size_t size() const { return _entries.size(); }
    typename std::vector<Entry>::iterator begin() { return _entries.begin(); }
    typename std::vector<Entry>::iterator end() { return _entries.end(); }

private:
    typename std::vector<Entry>::iterator At(std::uint64_t id) {
        return std::lower_bound(_entries.begin(), _entries.end(), id,
                                [](const Entry& e, std::uint64_t key) { return e.first < key; });
    }

    std::vector<Entry> _entries;
};

}  // namespace Engine
