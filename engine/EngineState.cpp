/*
 * Puts process-wide settings and caches back to their start-up values by calling a reset or setter
 * on each owner in turn. The world check runs first, so a refused call throws with nothing
 * changed.
 */
#include "engine/EngineState.h"

#include <stdexcept>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/trace/Trace.h"

namespace Engine {

void ResetEngineState() {
    if (World::TryCurrent()) throw std::logic_error("ResetEngineState: a world is still alive");
    Log::SetForceOn(false);
    Log::SetEnabled(true);
    Content::SetRoot({});
    Prefs::Close();
    PreferenceStore::SetSavedHook({});
    Input::Reset();
    DeviceInfo::OverrideProcessorFrequencyMHz(std::nullopt);
    DeviceInfo::OverrideGraphicsDeviceName(std::nullopt);
    DeviceInfo::SetReportedGraphicsDeviceName({});
    Application::SetEditor(false);
    Application::ClearQuitRequest();
    Physics::SetQueriesHitTriggers(true);
    AnimationLibrary::Clear();
    // Drops only the library's own references: a clip held elsewhere lives on, and the next lookup
    // of its name makes a new clip with a new id.
    AudioClipLibrary::Shared().Clear();
    Trace::Close();
}

}  // namespace Engine
