// The engine's process-wide state in one place. Most run-time state lives in the World, so a
// new world is a clean slate (objects, clock, frame tasks, delayed calls, the collision
// world); what is left is process-wide on purpose, because a shell sets it once at start-up
// or it caches files for the whole run. ResetEngineState puts all of it back as a freshly
// started process has it. Call it with no world alive (tests do, around every test).
#pragma once

namespace Engine {

// Restores: the log switch (on, not forced), the content root, the open preference store
// (closed) and its saved hook, pointer input, device overrides and the reported GPU name, the
// editor flag and quit request, whether queries hit triggers, the animation and audio clip
// caches, and the trace (closed). Component type registrations stay: they describe the
// program, not a run.
void ResetEngineState();

}  // namespace Engine
