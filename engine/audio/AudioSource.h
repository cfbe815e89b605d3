// Audio sources: components that play one clip at a time on a voice of the current
// AudioSystem's output. The source owns its voice; the clip is shared with the content.
// Sources are not placed in space: volume and pitch are all that shape what is heard.
//
// Field changes take effect at the end of the frame, or at once through any operation or
// query below. Changing the clip stops the source. Without an AudioSystem sources are silent
// and never play (one warning is logged). A clip whose file cannot be read, opened or decoded
// leaves the source silent: no operation here throws for it, and the clip logs its failure
// once (AudioClip::Fail).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    // --- editor-set fields ----------------------------------------------------------------
    AudioClipRef clip;
    float volume = 1.0f;  // linear; applied clamped to 0..1
    float pitch = 1.0f;   // rate factor; applied clamped to 0..AudioOutput::MaxPitch
    bool loop = false;
    bool playOnAwake = true;  // plays its clip whenever the source becomes enabled

    ~AudioSource() override;

    // --- playback -------------------------------------------------------------------------
    // From the start of the clip, whatever the state. A disabled source or one with no clip
    // logs a warning and does not play; nor does one whose clip cannot be read.
    void Play();
    // Back to the start; not playing.
    void Stop();
    // Holds the position of a playing source; UnPause continues from there.
    void Pause();
    void UnPause();

    // --- state ----------------------------------------------------------------------------
    // False once the clip has played out, after Stop, while paused, and without a clip.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip (at pitch 1); 0 when stopped.
    double Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    VoiceState State() const;
    AudioOutput* Output() const;
    bool EnsureVoice();
    void Apply();
    bool ClipReadable() const;  // reads the clip's file when first played
    void Release();             // gives the voice back; the system may be gone already

    AudioSystem* _system = nullptr;  // the system whose voice this is, or none
    AudioOutput::VoiceId _voice = 0;
    AudioClipRef _appliedClip;
    VoiceParams _applied;
    bool _voiceFailed = false;  // logged once
};

}  // namespace Engine
