// A map of a few keys kept sorted in one vector whose room is made up front, so that adding a
// key costs no heap allocation while the room lasts (a glyph first shown mid-race, a texture
// first drawn).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

template <class K, class V>
class SortedTable {
public:
    using Entry = std::pair<K, V>;

    explicit SortedTable(std::size_t room) { _entries.reserve(room); }

    // --- looking up: pointers and references are good until the next Add, [] or Erase ------
    const V* Find(const K& key) const {
        const auto it = LowerBound(key);
        return it != _entries.end() && it->first == key ? &it->second : nullptr;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }

    // --- changing -----------------------------------------------------------------------------
    // Adds a key that is not in the table; returns its value.
    const V& Add(const K& key, V value) {
        return _entries.insert(LowerBound(key), {key, std::move(value)})->second;
    }
    // The value of `key`, a value-initialised one added where there is none.
    V& operator[](const K& key) {
        const auto it = _entries.begin() + (LowerBound(key) - _entries.cbegin());
        return it != _entries.end() && it->first == key ? it->second
                                                        : _entries.insert(it, {key, V{}})->second;
    }
    void Erase(const K& key) {
        const auto it = LowerBound(key);
        if (it != _entries.end() && it->first == key) _entries.erase(it);
    }

    // --- every entry, in key order ------------------------------------------------------------
    std::size_t Size() const { return _entries.size(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    typename std::vector<Entry>::iterator begin() { return _entries.begin(); }
    typename std::vector<Entry>::iterator end() { return _entries.end(); }

private:
    typename std::vector<Entry>::const_iterator LowerBound(const K& key) const {
        return std::lower_bound(_entries.begin(), _entries.end(), key,
                                [](const Entry& e, const K& k) { return e.first < k; });
    }

    std::vector<Entry> _entries;
};

}  // namespace Engine
