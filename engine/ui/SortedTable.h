// A map of a few keys kept sorted in one vector whose room is made up front, so that adding a
// key costs no heap allocation while the room lasts (a glyph first shown mid-race).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

template <class K, class V>
class SortedTable {
public:
    explicit SortedTable(std::size_t room) { _entries.reserve(room); }

    // The value of `key`, or nullptr; good until the next Add.
    const V* Find(const K& key) const {
        const auto it = LowerBound(key);
        return it != _entries.end() && it->first == key ? &it->second : nullptr;
    }
    // Adds a key that is not in the table; returns its value, good until the next Add.
    const V& Add(const K& key, V value) {
        return _entries.insert(LowerBound(key), {key, std::move(value)})->second;
    }
    std::size_t Size() const { return _entries.size(); }
    // Every key and value, in key order.
    const std::vector<std::pair<K, V>>& Entries() const { return _entries; }

private:
    typename std::vector<std::pair<K, V>>::const_iterator LowerBound(const K& key) const {
        return std::lower_bound(_entries.begin(), _entries.end(), key,
                                [](const std::pair<K, V>& e, const K& k) { return e.first < k; });
    }

    std::vector<std::pair<K, V>> _entries;
};

}  // namespace Engine
