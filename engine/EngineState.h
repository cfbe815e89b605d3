// The engine's process-wide state in one place. Run-time state lives in the World, so a new
// world is a clean slate: its objects, clock, frame tasks and delayed calls, and as parts of
// it (World::Part) the collision world and the lists of cameras, lights, mesh renderers,
// canvases, UI drawers, scroll rects, text labels, animators and audio listeners. What is
// left belongs to the process on purpose; ResetEngineState puts it back as a freshly started
// process has it. Call it with no world alive (tests do, around every test).
#pragma once

namespace Engine {

// Restores, each kept for the whole process for the reason given:
// - the log switch (on, not forced): the shell sets it from the command line before any
//   world exists, and start-up and shut-down log outside a world;
// - the content root: set once from the command line; every file the run reads is below it;
// - the open preference store (closed) and its saved hook: one file per process, whose lock
//   the run holds from launch to exit;
// - pointer input: the platform's one pointer, fed by the shell between frames;
// - device overrides, the reported GPU name, the editor flag and the quit request: facts
//   about the machine and the program, from the command line or the shell;
// - whether queries hit triggers: a setting of the program, the same for every world;
// - the animation and audio clip caches: contents of files, the same in every world and
//   costly to read again; emptied because they were read below a content root;
// - the trace (closed): one file for the run, named on the command line.
// Left as they are: component type registrations and the handle table (they describe the
// program, not a run; handles stay unique across worlds, so a link into an ended world never
// resolves in the next one).
void ResetEngineState();

}  // namespace Engine
