// The audio system: drives an AudioOutput from the frame loop. It owns the output; sources
// and listeners find it through AudioSystem::Current(). One exists at a time. Add it to the
// FrameLoop after constructing it and remove it before destroying it; sources left behind
// become silent and may still be destroyed safely.
//
// In a frame: step 1 opens the frame on the output; step 5 (before per-frame hooks) lets the
// frame's unscaled time pass on the output, so a clip's end is seen by the hooks of the frame
// in which it happens; step 11 applies changed fields of sources and the listener state.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    // Throws std::invalid_argument without an output, std::logic_error when another
    // AudioSystem exists.
    explicit AudioSystem(std::unique_ptr<AudioOutput> output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system in use, or none.
    static AudioSystem* Current();

    AudioOutput& Output() { return *_output; }

    // --- mix ------------------------------------------------------------------------------
    // Overall volume (0..1) while a listener hears; 0 while none does.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    // Sources holding a voice.
    std::size_t SourceCount() const { return _sources.size(); }

    // --- frame steps ----------------------------------------------------------------------
    void PollInput() override;
    void BeforeUpdate() override;
    void Present() override;
    // Applies every source's fields and the listener state now (Present does this).
    void ApplyAll();

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    std::unique_ptr<AudioOutput> _output;
    std::vector<AudioSource*> _sources;  // each unregisters when it lets its voice go
    float _masterVolume = 1.0f;
    float _appliedMaster = -1.0f;
};

}  // namespace Engine
