#include "engine/loop/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/TypeFacts.h"

namespace Engine {
namespace {
constexpr double TimeEpsilon = 1e-6;  // as for frame task waits
}

void DelayedCalls::Schedule(Handle owner, const OperationInfo& operation, float seconds) {
    _calls.push_back({owner, &operation, _clock.gameTime, seconds, true});
}

void DelayedCalls::MakeRoomForOne() {
    // Grown by doubling: a scene asks once per behaviour.
    if (++_room > _calls.capacity()) _calls.reserve(std::max(_room, 2 * _calls.capacity()));
}

void DelayedCalls::RunDue() {
    const std::size_t count = _calls.size();  // calls scheduled by calls wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Call& call = _calls[i];
        if (!call.live || _clock.gameTime - call.start + TimeEpsilon < call.delay) continue;
        call.live = false;
        auto* target = static_cast<Component*>(Entity::Resolve(call.owner));
        if (!target) continue;
        const OperationInfo* op = call.operation;  // _calls may grow during the call
        // The label is put together only when the call fails.
        const auto run = [&] { op->call(*target); };
        Detail::Guard(run, [&](std::exception_ptr e) {
            ReportFailure(*target, op->name + " (delayed call)", e);
        });
    }
    std::erase_if(_calls, [](const Call& c) { return !c.live; });
}

void DelayedCalls::Cancel(Handle owner) {
    for (Call& c : _calls)
        if (c.owner == owner) c.live = false;
}

void DelayedCalls::Cancel(Handle owner, std::string_view name) {
    for (Call& c : _calls)
        if (c.owner == owner && c.operation->name == name) c.live = false;
}

bool DelayedCalls::IsScheduled(Handle owner, std::string_view name) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return c.live && c.owner == owner && c.operation->name == name;
    });
}

std::size_t DelayedCalls::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return c.live; }));
}

}  // namespace Engine
