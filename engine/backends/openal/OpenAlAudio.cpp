/*
 * Builds the two audio outputs that run on OpenAL: one on the default device, and one on a
 * loopback device that makes samples only when asked. Both factories open a device, wrap it in an
 * AlContext and hand that to a class built on AlOutput. They part ways on failure: the playback
 * factory warns and falls back to the null output, the loopback factory throws AudioBackendError.
 * In the loopback output, time enters through Advance, becomes whole frames for Render and leaves
 * as samples through TakeCaptured.
 */
#include "engine/backends/openal/OpenAlAudio.h"

// OpenAL Soft's extensions bring the loopback device; emscripten's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Gates both the loopback class and the body of its factory, so a build without the header still
// has the factory, which then throws.
#define TR_AL_LOOPBACK 1
#endif

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backends/null/NullAudioOutput.h"
#include "engine/backends/openal/AlOutput.h"
#include "engine/backends/openal/QuietSoundLibraries.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// A real device mixes in real time: the frame's time needs no help.
class DeviceOutput final : public AlOutput<AudioOutput> {
public:
    using AlOutput::AlOutput;
    std::string_view Name() const override { return "openal"; }
    void Advance(float) override {}
};

#ifdef TR_AL_LOOPBACK
class LoopbackOutput final : public AlOutput<LoopbackAudioOutput> {
public:
    LoopbackOutput(std::unique_ptr<AlContext> context, int sampleRate,
                   LPALCRENDERSAMPLESSOFT render)
        : AlOutput(std::move(context)), _sampleRate(sampleRate), _render(render) {}

    std::string_view Name() const override { return "loopback"; }
    int SampleRate() const override { return _sampleRate; }

    void Advance(float seconds) override {
        // Whole frames now; the fraction carries over so long runs keep time exactly.
        _pendingFrames += double(std::max(seconds, 0.0f)) * _sampleRate;
        // At 44100 Hz a step of 1/64 s is 689.0625 frames: 689 render now and 0.0625 waits, so
        // every sixteenth such step renders 690.
        const double whole = std::floor(_pendingFrames);
        _pendingFrames -= whole;
        Render(std::size_t(whole));
    }

    void Render(std::size_t frames) override {
        // Half of one AlStream buffer, so for a clip at the output's own rate the streams are
        // refilled long before four queued buffers run out. A request for 10000 frames goes as
        // 4096, 4096 and 1808.
        constexpr std::size_t Chunk = 4096;
        _scratch.resize(Chunk);
        while (frames > 0) {
            const std::size_t n = std::min(frames, Chunk);
            PumpStreams();  // a long render outlasts a stream's queue
            _render(Al().Device(), _scratch.data(), ALCsizei(n));
            // Mono means one float a frame, so only the first n belong to this chunk; after a
            // short one the rest is left from before.
            if (_capture) _captured.insert(_captured.end(), _scratch.begin(), _scratch.begin() + n);
            frames -= n;
        }
    }

    std::vector<float> TakeCaptured() override { return std::exchange(_captured, {}); }
    void SetCapture(bool capture) override { _capture = capture; }

private:
    int _sampleRate;
    LPALCRENDERSAMPLESSOFT _render;
    double _pendingFrames = 0.0;
    bool _capture = true;
    std::vector<float> _scratch;
    std::vector<float> _captured;
};
#endif

}  // namespace

std::unique_ptr<AudioOutput> CreateOpenAlOutput() {
    // Shared by both failure paths and kept for the life of the process, so repeated attempts warn
    // once in all.
    static bool warned = false;
    QuietSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device) {
        try {
            const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
            auto out = std::make_unique<DeviceOutput>(
                std::make_unique<AlContext>(device, nullptr, name ? name : "OpenAL device"));
            Log::Info("audio: playing on {}", name ? name : "the default device");
            return out;
        } catch (const AudioBackendError& e) {
            if (!warned) Log::Warning("audio: {}; the game runs without sound", e.what());
            warned = true;
            return CreateNullAudioOutput();
        }
    }
    if (!warned)
        Log::Warning("audio: no sound device could be opened; the game runs without sound");
    warned = true;
    return CreateNullAudioOutput();
}

std::unique_ptr<LoopbackAudioOutput> CreateLoopbackOutput(int sampleRate) {
    if (sampleRate <= 0) throw AudioBackendError("loopback sample rate must be positive");
#ifndef TR_AL_LOOPBACK
    throw AudioBackendError("this OpenAL has no loopback device");
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw AudioBackendError("OpenAL has no loopback device (ALC_SOFT_loopback)");
    // These calls belong to an extension, so they are looked up at run time. Render later calls
    // its pointer unchecked, so a null one must be refused here.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render)
        throw AudioBackendError("OpenAL's loopback functions are missing");
    ALCdevice* device = open(nullptr);
    if (!device) throw AudioBackendError("the OpenAL loopback device does not open");
    if (!supported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        // No AlContext holds the device yet, so this path closes it itself.
        alcCloseDevice(device);
        throw AudioBackendError("the loopback device cannot render mono float at " +
                                std::to_string(sampleRate) + " Hz");
    }
    // Key and value pairs, ended by 0. The format must match the one checked above and the one
    // Render expects: stereo would write two floats a frame into a buffer sized for one.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    auto context = std::make_unique<AlContext>(device, attributes, "OpenAL loopback");
    return std::make_unique<LoopbackOutput>(std::move(context), sampleRate, render);
#endif
}

}  // namespace Engine
