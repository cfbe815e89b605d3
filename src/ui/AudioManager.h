// The one player of music and sound effects. Music plays on one source; effects play on a
// capped set of sources added to the manager's own object on demand and reused once idle
// (made when the manager is, added when first needed).
// Clips come from two editor-set lists and are named by clip name. Survives scene loads.
// A known clip that cannot be played (its file is broken or gone) never throws out of the
// caller: its source stays silent, the engine logs the clip's failure once, and the trace
// says "sound_failed" where it would say "sound".
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "src/app/SingletonComponent.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

// An argument that names nothing the callee knows; carries the parameter's name.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class AudioManager : public Core::Utils::SingletonComponent<AudioManager> {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    std::vector<Engine::AudioClipRef> BGMList;  // music clips
    std::vector<Engine::AudioClipRef> SEList;   // effect clips; the index is the effect number
    int MaxSE = 10;                             // the most effect sources ever created

    // --- effects --------------------------------------------------------------------------
    // Plays the named effect once on the first idle effect source (adding one below MaxSE).
    // Throws ArgumentError ("NAME not found", "seName") for an unknown name. With every
    // source busy at MaxSE, logs that the sources are full and drops the sound.
    void PlaySE(std::string_view seName, float volume);
    // The effect at this index of SEList (std::out_of_range outside it), by its name. An
    // entry without a clip throws ArgumentError ("no").
    void PlaySE(int no, float volume);
    void StopSE();
    void PauseSE();
    void UnPauseSE();

    // --- music ----------------------------------------------------------------------------
    // Switches to the named music; the clip already set is not restarted and keeps its
    // volume and loop. Throws ArgumentError ("NAME not found", "bgmName") for an unknown name.
    void PlayBGM(std::string_view bgmName, float volume, bool loopFlg);
    void BgmVolume(float volume);
    void SetBGMPitch(float pitch);
    // Stops and forgets the clip, so the next PlayBGM starts afresh.
    void StopBGM();
    void PauseBGM();
    void UnPauseBGM();

protected:
    void Awake() override;

private:
    Engine::AudioSource& AddSource();
    template <class Apply>
    void ForEachEffectSource(Apply apply);

    Engine::Link<Engine::AudioSource> bgmSource;
    std::vector<Engine::Link<Engine::AudioSource>> seSources;
    // Effect sources made at load but not yet added: PlaySE adds them as the old ones do not
    // suffice, so that a new one costs no allocation mid-race.
    std::vector<std::unique_ptr<Engine::AudioSource>> _spareSources;
    std::unordered_map<std::string, Engine::AudioClipRef> bgmDict;
    std::unordered_map<std::string, Engine::AudioClipRef> seDict;
};

}  // namespace Game
