/*
 * Pairs corpus folder names with fuzz entry points and turns a broken property into a crash.
 */
#include "fuzz/FuzzTargets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

std::span<const Target> Targets() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<Target, 10> targets = {{
        {"scene_loader", &SceneLoader},
        {"animation_file", &AnimationFile},
        {"animation_curve", &AnimationCurve},
        {"wav", &Wav},
        {"ogg_stream", &OggStream},
        {"preference_store", &PreferenceStore},
        {"rich_text", &RichText},
        {"font", &Font},
        {"image", &Image},
        {"json_text", &JsonText},
    }};
    return targets;
}

void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // Unlike an exception, an abort cannot be swallowed by an entry's catch blocks.
    std::abort();
}

}  // namespace Fuzz
