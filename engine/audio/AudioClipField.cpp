#include "engine/audio/AudioClipField.h"

#include <stdexcept>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/WavFile.h"

namespace Engine {

void FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, FieldReader&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ThrowExpected("an audio clip name", j);
    const auto name = j.get<std::string>();
    try {
        out = AudioClipLibrary::Shared().Reference(name);
    } catch (const std::exception& e) {
        throw FieldError("audio clip \"" + name + "\": " + e.what());
    }
    // A held clip's samples are read with the scene, not by the frame that first plays it. A
    // broken file is kept as the clip's failure and reported, as before, by that first play.
    if (!out->IsStreamed()) try {
            out->Load();
        } catch (const WavError&) {
        }
}

}  // namespace Engine
