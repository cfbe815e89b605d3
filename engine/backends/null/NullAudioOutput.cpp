/*
 * Simulates playback by arithmetic alone: each voice holds a state and a position, and only
 * Advance moves a position forward. Play and Resume both pass through Start, which notes whether
 * this frame's Advance is still to come, so BeginFrame has to run ahead of the frame's calls.
 * Changes to an id the table does not find are ignored, and queries about one answer Stopped and
 * 0.
 */
#include "engine/backends/null/NullAudioOutput.h"

#include <cmath>

namespace Engine {

std::unique_ptr<AudioOutput> CreateNullAudioOutput() {
    return std::make_unique<NullAudioOutput>();
}

void NullAudioOutput::SetClip(VoiceId id, AudioClipRef clip) {
    if (Voice* v = _voices.Find(id)) {
        v->clip = std::move(clip);
        // Stopping here, with Play's refusal of a null clip, means a Playing voice has a clip,
        // which Advance dereferences unchecked.
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

void NullAudioOutput::SetParams(VoiceId id, const VoiceParams& params) {
    if (Voice* v = _voices.Find(id)) v->params = params;
}

void NullAudioOutput::Play(VoiceId id) {
    Voice* v = _voices.Find(id);
    if (!v || !v->clip) return;
    v->state = VoiceState::Playing;
    v->position = 0.0;
    Start(*v);
}

void NullAudioOutput::Stop(VoiceId id) {
    if (Voice* v = _voices.Find(id)) {
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

void NullAudioOutput::Pause(VoiceId id) {
    Voice* v = _voices.Find(id);
    if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioOutput::Resume(VoiceId id) {
    Voice* v = _voices.Find(id);
    if (!v || v->state != VoiceState::Paused) return;
    v->state = VoiceState::Playing;
    Start(*v);
}

VoiceState NullAudioOutput::State(VoiceId id) const {
    const Voice* v = _voices.Find(id);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioOutput::Position(VoiceId id) const {
    const Voice* v = _voices.Find(id);
    return v ? v->position : 0.0;
}

void NullAudioOutput::Advance(float seconds) {
    _voices.ForEach([&](Voice& v) {
        if (v.state != VoiceState::Playing) return;
        // A voice started before this frame's Advance skips it once; one started after it counts
        // from the next.
        if (v.holdOneAdvance) {
            v.holdOneAdvance = false;
            return;
        }
        v.position += double(seconds) * double(v.params.pitch);
        const double length = v.clip->Length();
        if (v.position < length) return;
        if (v.params.loop) {
            // The overshoot is kept: with a 2.0 s clip, 2.3 s becomes 0.3 s, so loops do not
            // drift.
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0.0;
        }
    });
    _advancedThisFrame = true;
}

}  // namespace Engine
