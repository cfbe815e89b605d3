/*
 * Makes an open device's context current and takes it down in the reverse order, while a
 * process-wide flag refuses a second one. Check then turns AL's pending error into a log line.
 */
#include "engine/backends/openal/AlContext.h"

#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
bool g_contextLive = false;

const char* ErrorName(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}
}  // namespace

// The device belongs to this object from the first line: a constructor that throws gets no
// destructor call, so both failure paths close it themselves.
AlContext::AlContext(ALCdevice* device, const ALCint* attributes, std::string label)
    : _device(device), _label(std::move(label)) {
    if (g_contextLive) {
        alcCloseDevice(_device);
        throw AudioBackendError("an OpenAL output exists already; only one can be current");
    }
    _context = alcCreateContext(_device, attributes);
    if (!_context || !alcMakeContextCurrent(_context)) {
        // Read before the cleanup, since the error is asked of the device that is about to be
        // closed.
        const ALCenum error = alcGetError(_device);
        if (_context) alcDestroyContext(_context);
        alcCloseDevice(_device);
        throw AudioBackendError(_label + ": no OpenAL context (ALC error " + std::to_string(error) +
                                ")");
    }
    g_contextLive = true;
    alGetError();  // start clean
}

AlContext::~AlContext() {
    // The context is released first, as a current one must not be destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
    g_contextLive = false;
}

bool AlContext::Check(const char* call) const {
    // Reading the error also clears it, so a later Check does not report it again.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    Log::Error("{}: {} failed: {}", _label, call, ErrorName(error));
    return false;
}

}  // namespace Engine
