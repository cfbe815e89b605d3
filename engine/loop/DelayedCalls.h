// Delayed calls: a behaviour's registered operation (named by text or by the member function
// it was registered from, see Behaviour::Invoke), run once after N seconds of game time (step 8
// of the frame), in the order they were scheduled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/loop/Time.h"

namespace Engine {

struct OperationInfo;

class DelayedCalls {
public:
    explicit DelayedCalls(const TimeState& clock) : _clock(clock) {}

    void Schedule(Handle owner, const OperationInfo& operation, float seconds);
    // Room for one more pending call, made while a scene loads (one per behaviour that has
    // operations), so that scheduling mid-race allocates nothing.
    void MakeRoomForOne();
    // A behaviour destroyed gives its share back, so that a world that keeps making and
    // destroying objects grows its room only to the most it held at once.
    void ReleaseRoomForOne() {
        if (_room > 0) --_room;
    }
    // Step 8: runs every call that is due. Failures are logged and the rest go on.
    void RunDue();

    void Cancel(Handle owner);
    void Cancel(Handle owner, std::string_view name);
    bool IsScheduled(Handle owner, std::string_view name) const;
    std::size_t Count() const;

private:
    struct Call {
        Handle owner;
        const OperationInfo* operation;
        double start;
        double delay;
        bool live;
    };
    const TimeState& _clock;
    std::vector<Call> _calls;
    std::size_t _room = 0;  // calls room was asked for
};

}  // namespace Engine
