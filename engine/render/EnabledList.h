// The components of one kind that are active and enabled, kept by the components
// themselves (added on enable, removed on disable and destruction) so that the renderer
// never walks the hierarchy. Holds non-owning pointers; order is not kept.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class EnabledList {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // `slot` is the component's own index field, None while it is not listed.
    void Add(T* item, std::size_t& slot) {
        if (slot != None) return;
        slot = _items.size();
        _items.push_back(item);
    }
    void Remove(std::size_t& slot) {
        if (slot == None) return;
        T* last = _items.back();
        _items[slot] = last;
        SlotOf(last) = slot;
        _items.pop_back();
        slot = None;
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    static std::size_t& SlotOf(T* item) { return item->_listSlot; }
    std::vector<T*> _items;
};

}  // namespace Engine
