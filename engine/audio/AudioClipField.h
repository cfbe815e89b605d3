// Scene-file form of clip fields: a clip is named by text ("Quorvane_BGM") and resolved
// through AudioClipLibrary::Shared() (content/sounds/NAME.ogg or NAME.wav, read when first
// played); null is no clip.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

template <>
struct FieldCodec<AudioClipRef> {
    // Throws FieldError naming the clip and its file when there is no such file.
    static void Read(const nlohmann::json& j, AudioClipRef& out, FieldReader& reader);
};

}  // namespace Engine
