// An OpenAL device and its context, made current for the lifetime of this object. Only one
// may exist at a time; the owner (an OpenAL output) keeps it for its own lifetime.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace Engine {

class AlContext {
public:
    // Takes an open device; throws AudioBackendError (closing the device) when no context
    // can be made on it or another context is current.
    AlContext(ALCdevice* device, const ALCint* attributes, std::string label);
    ~AlContext();
    AlContext(const AlContext&) = delete;
    AlContext& operator=(const AlContext&) = delete;

    ALCdevice* Device() const { return _device; }
    const std::string& Label() const { return _label; }

    // Logs the pending AL error, if any, naming the call; true when there was none.
    bool Check(const char* call) const;

private:
    ALCdevice* _device;
    ALCcontext* _context = nullptr;
    std::string _label;
};

}  // namespace Engine
