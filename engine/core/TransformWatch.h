// Change tracking for modules that keep something derived from a transform's world placement
// (the collision world keeps world shapes): a watch on a transform is listed in its module's
// MovedList whenever that placement may have changed, through the transform itself or any
// ancestor, and when its object's own active flag changes, so the module visits what moved
// and never what stayed put.
//
//     watch.Start(object.GetTransform(), movedList);  // listed at once, for a first look
//     movedList.Take(scratch);                         // each step: what moved, each once
//
// A watch belongs to its module (typically as a base or member of a component) and must be
// stopped, or destroyed, before its list. Transforms stop the watches still on them when they
// are destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class MovedList;
class Transform;

class TransformWatch {
public:
    TransformWatch() = default;
    ~TransformWatch() { Stop(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Watches `transform` for `list` (a previous watch stops). Listed at once unless
    // `listNow` is false, so that the next Take sees the new watch.
    void Start(Transform& transform, MovedList& list, bool listNow = true);
    // Stops watching and leaves the list; nothing happens for a watch that is not started.
    void Stop();
    // Lists the watch as if its transform had moved (its module's own inputs changed).
    void Relist();
    Transform* Watched() const { return _transform; }
    bool IsListed() const { return _listed != NotListed; }

private:
    friend class Transform;
    friend class MovedList;
    static constexpr std::size_t NotListed = static_cast<std::size_t>(-1);

    Transform* _transform = nullptr;
    MovedList* _list = nullptr;
    TransformWatch* _next = nullptr;  // the transform's next watch
    std::size_t _listed = NotListed;  // index in the list while listed
};

class MovedList {
public:
    MovedList() = default;
    MovedList(const MovedList&) = delete;
    MovedList& operator=(const MovedList&) = delete;

    // Hands over the watches listed since the last call, each once, and empties the list;
    // their transforms are brought up to date, so that the next change lists them again.
    // `out` is cleared first; the two swap storage, so neither allocates once grown.
    void Take(std::vector<TransformWatch*>& out);
    std::size_t Size() const { return _items.size(); }
    // Room for this many watches (a list never holds more than its live watches), so that
    // listing them never allocates.
    void Reserve(std::size_t watches) { _items.reserve(watches); }

private:
    friend class TransformWatch;
    friend class Transform;
    void Push(TransformWatch& watch);  // once until taken
    void Erase(TransformWatch& watch);

    std::vector<TransformWatch*> _items;
};

}  // namespace Engine
