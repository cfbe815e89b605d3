// Reusable scratch lists for work that collects as it goes (handles of a subtree being
// (de)activated or destroyed) and may nest through the hooks it runs: each nesting level
// leases its own list, and a returned list keeps its capacity, so that once the pool holds
// lists large enough, collecting touches no heap.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class ScratchPool {
public:
    // An empty list, returned to the pool when the lease ends.
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            _list.clear();
            _pool._free.push_back(std::move(_list));
        }
        std::vector<T>& operator*() { return _list; }
        std::vector<T>* operator->() { return &_list; }

    private:
        friend class ScratchPool;
        Lease(ScratchPool& pool, std::vector<T> list) : _pool(pool), _list(std::move(list)) {}
        ScratchPool& _pool;
        std::vector<T> _list;
    };

    // A list with room for `capacity` items without growing (doubled when it must grow, so
    // that a slowly rising need reallocates rarely).
    Lease Take(std::size_t capacity) {
        std::vector<T> list;
        if (!_free.empty()) {
            list = std::move(_free.back());
            _free.pop_back();
        } else {
            _free.reserve(8);  // the nesting hooks reach, so that returning allocates nothing
        }
        if (list.capacity() < capacity) list.reserve(capacity * 2);
        return Lease(*this, std::move(list));
    }

private:
    std::vector<std::vector<T>> _free;
};

}  // namespace Engine
