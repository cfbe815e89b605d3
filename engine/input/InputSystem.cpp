/*
 * Forwards to Input: construction clears its state, each poll opens a frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace Engine {

InputSystem::InputSystem() {
    Input::Reset();
}

void InputSystem::PollInput() {
    Input::BeginFrame();
}

}  // namespace Engine
