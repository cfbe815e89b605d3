// The frame system that opens each frame's pointer state (step 1) where no platform event
// pump does it: headless runs and tests. The caller owns it and adds it to the FrameLoop.
#pragma once

#include "engine/loop/FrameLoop.h"

namespace Engine {

class InputSystem : public FrameSystem {
public:
    // Starts from a clean pointer state (Input::Reset).
    InputSystem();
    void PollInput() override;
};

}  // namespace Engine
