/*
 * Turns a JSON value into a clip reference: null clears the field, and a string is looked up in
 * the shared library, whose standard exceptions are rethrown as a FieldError.
 */
#include "engine/audio/AudioClipField.h"

#include <stdexcept>

#include "engine/audio/AudioClipLibrary.h"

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
}

}  // namespace Engine
