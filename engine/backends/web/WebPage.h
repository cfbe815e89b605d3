// What the web build tells its page: a hook object that the page shows and tools/test-web
// reads (Module.gameHook, also window.gameHook), and the writing of the user's home folder to
// the browser's storage. The hook holds:
//   phase      "loading", "running" (from the first frame), then the page's "ended"/"failed"
//   frames     frames run; firstFrameAt: ms from the page's start to the first frame's end
//   frameMs    the time of each recent frame's work, in ms (the last few thousand)
//   storage    {syncs: writes done, pending: a write under way or asked for, error: text}
//   events     [{t, key, value}] for values published with `record`, t in ms as above
//   pointer    the last press or release the game got: {kind, x, y (screen pixels from the
//              bottom-left), screen: [width, height]} (also in events)
//   stopReason why the program stopped, when it stopped on its own for a failure
//   <key>      any value published below
// Browser only (emscripten); the main thread.
#pragma once

#include <string_view>

namespace Engine::WebPage {

// Sets hook[key] to the JSON value (which must parse); with `record` the change is also
// appended to hook.events with its time.
void Publish(std::string_view key, std::string_view json, bool record = false);

// Counts a frame whose work took `milliseconds`. The first one starts phase "running" and
// calls the page's Module.onFirstFrame, if it has one.
void CountFrame(double milliseconds);

// Marks this moment of the start-up on the page's performance timeline ("tr:" + name), where
// tools/web/page-start.mjs --phases finds it.
void Mark(const char* name);

// Starts writing the home folder (the preference store's file) to IndexedDB; a call during a
// write is served by one more write after it.
void SyncUserData();

}  // namespace Engine::WebPage
