/*
 * Passes calls from C++ to JavaScript on the page, which must already hold Module['gameHook'] with
 * its frames, frameMs and events entries, since nothing here creates them.
 */
#include "engine/backends/web/WebPage.h"

#include <emscripten.h>

#include <string>

namespace Engine::WebPage {
namespace {

// clang-format off
EM_JS(void, PublishJs, (const char* key, const char* json, int record), {
    var hook = Module['gameHook'];
    var name = UTF8ToString(key);
    var value = JSON.parse(UTF8ToString(json));
    hook[name] = value;
    if (record) hook['events'].push({'t': performance.now(), 'key': name, 'value': value});
});

EM_JS(void, MarkJs, (const char* name), {
    if (performance.mark) performance.mark('tr:' + UTF8ToString(name));
});

// The push that makes 4097 entries drops the oldest 2048 and leaves 2049, so the array stays
// bounded without being shifted on every frame.
EM_JS(void, CountFrameJs, (double ms), {
    var hook = Module['gameHook'];
    if (++hook['frames'] == 1) {
        hook['firstFrameAt'] = performance.now();
        hook['phase'] = 'running';
        if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
    var times = hook['frameMs'];
    times.push(ms);
    if (times.length > 4096) times.splice(0, 2048);
});
// clang-format on

}  // namespace

void Publish(std::string_view key, std::string_view json, bool record) {
    // A string_view need not end in a null, which UTF8ToString looks for; the copies live until
    // the call returns.
    PublishJs(std::string(key).c_str(), std::string(json).c_str(), record ? 1 : 0);
}

void Mark(const char* name) {
    MarkJs(name);
}

void CountFrame(double milliseconds) {
    CountFrameJs(milliseconds);
}

void SyncUserData() {
    EM_ASM({ Module['syncUserData'](); });
}

}  // namespace Engine::WebPage
