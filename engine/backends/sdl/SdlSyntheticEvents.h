// Puts made-up pointer events on SDL's event queue, as the platform would deliver them:
// for tests and scripted input. Positions are window points from the top-left corner;
// finger positions are 0..1 over the window. Needs SDL's event subsystem running.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace Engine::SdlSyntheticEvents {

// Left button; `down` presses, otherwise releases. False when SDL refuses the event.
bool MouseButton(std::uint32_t windowId, bool down, glm::vec2 point);
bool MouseMotion(std::uint32_t windowId, glm::vec2 point);
enum class FingerPhase { Down, Motion, Up };
bool Finger(std::int64_t fingerId, FingerPhase phase, glm::vec2 normalized);
bool CloseRequest();
bool EscapeKey();  // the Escape key going down

}  // namespace Engine::SdlSyntheticEvents
