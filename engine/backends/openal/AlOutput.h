// The voices of an OpenAL output: one AL source per voice, one AL buffer per held clip in use,
// and for a streamed clip a queue of buffers refilled as it plays (AlStream). Shared by the
// device and loopback outputs (Base is AudioOutput or LoopbackAudioOutput). Owns its context,
// sources and buffers; voices hold their clip so its buffer (or stream) stays valid.
#pragma once

#include <AL/al.h>

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceTable.h"
#include "engine/backends/openal/AlContext.h"
#include "engine/backends/openal/AlStream.h"

namespace Engine {

template <class Base>
class AlOutput : public Base {
public:
    using VoiceId = AudioOutput::VoiceId;

    explicit AlOutput(std::unique_ptr<AlContext> context) : _al(std::move(context)) {}
    ~AlOutput() override {
        _voices.ForEach([](Voice& v) {
            v.stream.reset();
            alDeleteSources(1, &v.source);
        });
        for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer.name);
    }

    VoiceId CreateVoice() override {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // the mixer's sources are used up
        const VoiceId id = _voices.Add();
        if (!id) {
            alDeleteSources(1, &source);
            return 0;
        }
        _voices.Find(id)->source = source;
        // Not placed in space: heard as is, wherever the listener stands.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        _al->Check("setting up a source");
        return id;
    }

    void DestroyVoice(VoiceId id) override {
        Voice* v = _voices.Find(id);
        if (!v) return;
        v->stream.reset();
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
        _voices.Remove(id);
    }

    void SetClip(VoiceId id, AudioClipRef clip) override {
        Voice* v = _voices.Find(id);
        if (!v) return;
        v->stream.reset();
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        v->clip = std::move(clip);
        DropUnusedBuffers();
        if (v->clip && v->clip->IsStreamed()) {
            alSourcei(v->source, AL_LOOPING, AL_FALSE);  // the stream loops itself
            v->stream = std::make_unique<AlStream>(v->source, *v->clip);
            v->stream->SetLoop(v->loop);
        } else if (v->clip) {
            alSourcei(v->source, AL_BUFFER, ALint(BufferOf(*v->clip)));
        }
        _al->Check("setting a clip");
    }

    void SetParams(VoiceId id, const VoiceParams& p) override {
        Voice* v = _voices.Find(id);
        if (!v) return;
        alSourcef(v->source, AL_GAIN, p.gain);
        alSourcef(v->source, AL_PITCH, p.pitch);
        v->loop = p.loop;
        if (v->stream)
            v->stream->SetLoop(p.loop);
        else
            alSourcei(v->source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        _al->Check("setting gain, pitch and loop");
    }

    void Play(VoiceId id) override {
        Voice* v = _voices.Find(id);
        if (!v || !v->clip) return;
        if (v->stream) return v->stream->Play(v->loop);
        alSourceRewind(v->source);  // a paused source would otherwise resume
        alSourcePlay(v->source);
    }
    void Stop(VoiceId id) override {
        Voice* v = _voices.Find(id);
        if (!v) return;
        if (v->stream)
            v->stream->Stop();
        else
            alSourceRewind(v->source);
    }
    void Pause(VoiceId id) override {
        Voice* v = _voices.Find(id);
        if (v && v->stream) return v->stream->Pause();
        if (State(id) == VoiceState::Playing) alSourcePause(_voices.Find(id)->source);
    }
    void Resume(VoiceId id) override {
        Voice* v = _voices.Find(id);
        if (v && v->stream) return v->stream->Resume();
        if (State(id) == VoiceState::Paused) alSourcePlay(_voices.Find(id)->source);
    }

    VoiceState State(VoiceId id) const override {
        const Voice* v = _voices.Find(id);
        if (!v) return VoiceState::Stopped;
        if (v->stream) return v->stream->State();
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING  ? VoiceState::Playing
               : state == AL_PAUSED ? VoiceState::Paused
                                    : VoiceState::Stopped;
    }

    double Position(VoiceId id) const override {
        const Voice* v = _voices.Find(id);
        if (!v || !v->clip) return 0.0;
        if (v->stream) return double(v->stream->Position()) / v->clip->SampleRate();
        ALint sample = 0;
        alGetSourcei(v->source, AL_SAMPLE_OFFSET, &sample);
        return double(sample) / v->clip->SampleRate();
    }

    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

    // Streams are refilled at the start of every frame.
    void BeginFrame() override { PumpStreams(); }

protected:
    AlContext& Al() { return *_al; }
    // Refills the queues of streamed voices (a renderer of its own time calls it as it goes).
    void PumpStreams() {
        _voices.ForEach([](Voice& v) {
            if (v.stream) v.stream->Pump();
        });
    }

private:
    struct Voice {
        ALuint source = 0;
        AudioClipRef clip;
        std::unique_ptr<AlStream> stream;  // for a streamed clip
        bool loop = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    ALuint BufferOf(const AudioClip& clip) {
        auto it = _buffers.find(clip.Id());
        if (it != _buffers.end()) return it->second.name;
        ALuint name = 0;
        alGenBuffers(1, &name);
        const auto samples = clip.Samples();
        alBufferData(name, clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     samples.data(), ALsizei(samples.size_bytes()), clip.SampleRate());
        _al->Check("loading a clip");
        // The voice holds the clip; the weak reference tells when nobody does.
        _buffers.emplace(clip.Id(), Buffer{FindHolder(clip), name});
        return name;
    }
    std::weak_ptr<const AudioClip> FindHolder(const AudioClip& clip) {
        std::weak_ptr<const AudioClip> holder;
        _voices.ForEach([&](Voice& v) {
            if (v.clip.get() == &clip) holder = v.clip;
        });
        return holder;
    }
    // Buffers of clips nobody holds any more; none of them is attached to a source.
    void DropUnusedBuffers() {
        for (auto it = _buffers.begin(); it != _buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = _buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::unique_ptr<AlContext> _al;
    VoiceTable<Voice> _voices;
    std::unordered_map<std::uint64_t, Buffer> _buffers;
};

}  // namespace Engine
