#include "engine/audio/AudioListener.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
int g_hearing = 0;
}

int AudioListener::HearingCount() {
    return g_hearing;
}

AudioListener::~AudioListener() {
    // A component deleted without its disable hook (a staged scene dropped) must not count.
    if (_counted) --g_hearing;
}

void AudioListener::OnEnable() {
    if (_counted) return;
    if (g_hearing > 0)
        Log::WarningAt(&Owner(), "more than one audio listener is enabled; all hear the same");
    _counted = true;
    ++g_hearing;
}

void AudioListener::OnDisable() {
    if (!_counted) return;
    _counted = false;
    --g_hearing;
}

}  // namespace Engine
