// The components of one kind that are active and enabled in the current world, kept by the
// components themselves (they join on enable and leave on disable and destruction) so that
// the renderer never walks the hierarchy. The list is a part of the world (World::Part): a
// world that ends takes its list with it, and the next starts empty. Holds non-owning
// pointers; order is not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

template <class T>
class EnabledList {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // --- the current world's list ---------------------------------------------------------
    // `slot` is the component's own index field, None while it is not listed. Joining needs a
    // world; leaving does nothing when the component is not listed.
    static void Join(T& item, std::size_t& slot) {
        World::Current().Part<EnabledList>().Add(&item, slot);
    }
    static void Leave(std::size_t& slot) {
        if (slot == None) return;
        if (EnabledList* list = World::TryCurrentPart<EnabledList>()) list->Remove(slot);
        slot = None;
    }
    // The listed components; empty without a world. Transient: the list changes as
    // components are enabled and disabled.
    static const std::vector<T*>& Listed() {
        static const std::vector<T*> none;
        const EnabledList* list = World::TryCurrentPart<EnabledList>();
        return list ? list->_items : none;
    }
    // 1, 2, 3 ... in the order of the calls within one world: the order components were
    // enabled, for those that break ties by it. Needs a world.
    static std::uint64_t NextEnableSequence() {
        return ++World::Current().Part<EnabledList>()._enabled;
    }

private:
    void Add(T* item, std::size_t& slot) {
        if (slot != None) return;
        slot = _items.size();
        _items.push_back(item);
    }
    void Remove(std::size_t& slot) {
        T* last = _items.back();
        _items[slot] = last;
        SlotOf(last) = slot;
        _items.pop_back();
    }
    static std::size_t& SlotOf(T* item) { return item->_listSlot; }

    std::vector<T*> _items;
    std::uint64_t _enabled = 0;
};

}  // namespace Engine
