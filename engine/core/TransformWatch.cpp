/*
 * A watch sits in its transform's linked chain and, after a change, in a MovedList until that is
 * taken. Only a fresh transform turning stale lists its watches, so Start and Take both refresh
 * the world matrix. A watch is listed once however often its transform changes.
 */
#include "engine/core/TransformWatch.h"

#include "engine/core/Transform.h"

namespace Engine {

void TransformWatch::Start(Transform& transform, MovedList& list, bool listNow) {
    // Leaves any earlier transform and list, so a running watch can be started again.
    Stop();
    _transform = &transform;
    _list = &list;
    _next = transform._watches;
    transform._watches = this;
    transform.LocalToWorld();  // a stale transform would not list it on its next change
    if (listNow) list.Push(*this);
}

void TransformWatch::Stop() {
    if (_list) _list->Erase(*this);
    if (_transform) {
        TransformWatch** link = &_transform->_watches;
        while (*link && *link != this) link = &(*link)->_next;
        if (*link) *link = _next;
    }
    _transform = nullptr;
    _list = nullptr;
    _next = nullptr;
}

void TransformWatch::Relist() {
    if (_list) _list->Push(*this);
}

void MovedList::Push(TransformWatch& watch) {
    if (watch._listed != TransformWatch::NotListed) return;
    watch._listed = _items.size();
    _items.push_back(&watch);
}

void MovedList::Erase(TransformWatch& watch) {
    const std::size_t slot = watch._listed;
    if (slot == TransformWatch::NotListed) return;
    // The last item fills the gap. When it is the erased watch itself, it is given its slot again,
    // so NotListed must be written last.
    TransformWatch* last = _items.back();
    _items[slot] = last;
    last->_listed = slot;
    _items.pop_back();
    watch._listed = TransformWatch::NotListed;
}

void MovedList::Take(std::vector<TransformWatch*>& out) {
    out.clear();
    out.swap(_items);
    for (TransformWatch* w : out) {
        w->_listed = TransformWatch::NotListed;
        if (w->_transform) w->_transform->LocalToWorld();  // so that its next change lists it
    }
}

}  // namespace Engine
