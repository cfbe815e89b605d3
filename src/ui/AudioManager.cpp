/*
 * Finds clips by name and plays them through audio sources on the manager's own object. Awake must
 * run first: it creates the music source, stocks spare effect sources and fills the two
 * dictionaries from the lists. PlaySE takes an idle source or gets one from AddSource, and the
 * stop and pause calls then walk the same seSources. The music calls share bgmSource, whose clip
 * doubles as the record of which music is set.
 */
#include "src/ui/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "src/util/SceneLinks.h"

namespace Game {
namespace {

void AddClips(std::unordered_map<std::string, Engine::AudioClipRef>& dict,
              const std::vector<Engine::AudioClipRef>& clips) {
    // Empty entries are skipped because the name is read through the clip.
    for (const auto& clip : clips)
        if (clip) dict.emplace(clip->Name(), clip);  // the first of a name wins
}

// A clip that cannot play leaves its source silent (the engine logs it once); the caller's
// operation goes on as if it had played.
void TraceSound(const Engine::AudioClip& clip, std::string_view kind) {
    const std::string failure = clip.Failure();
    if (failure.empty())
        Engine::Trace::Write("sound", {{"name", clip.Name()}, {"kind", kind}});
    else
        Engine::Trace::Write("sound_failed",
                             {{"name", clip.Name()}, {"kind", kind}, {"error", failure}});
}

}  // namespace

void AudioManager::Awake() {
    // The base call comes first because the next test asks which manager holds the instance. A
    // surplus manager leaves before it adds a listener or sources.
    SingletonComponent::Awake();
    if (Instance().TryGet() != this) {
        Engine::World::Current().Destroy(*this);
        return;
    }
    Engine::World& world = Engine::World::Current();
    world.KeepAcrossLoads(Owner());

    bool hearing = false;
    // A disabled listener does not count, so the manager adds its own when no enabled one is
    // found.
    for (Engine::AudioListener* listener : world.FindObjectsOfType<Engine::AudioListener>())
        hearing = hearing || listener->IsEnabled();
    if (!hearing) Owner().AddComponent<Engine::AudioListener>();

    const auto effects = static_cast<std::size_t>(std::max(MaxSE, 0));
    // Room for the components already there, the listener above included, plus one music source
    // and the effects: 3 present and MaxSE 10 reserve 14.
    Owner().ReserveComponents(Owner().Components().size() + 1 + effects);
    // On a first Awake the spares are still empty, so AddSource creates this source outright and
    // uses up none of the effect sources.
    bgmSource = &AddSource();
    seSources.clear();
    seSources.reserve(effects);  // grown by PlaySE
    _spareSources.clear();
    while (_spareSources.size() < effects)
        _spareSources.push_back(std::make_unique<Engine::AudioSource>());
    bgmDict.clear();
    seDict.clear();
    AddClips(bgmDict, BGMList);
    AddClips(seDict, SEList);
}

// Takes a spare while there is one and otherwise creates a source, so it still works when MaxSE is
// raised after Awake. The manager's object owns the result either way.
Engine::AudioSource& AudioManager::AddSource() {
    Engine::AudioSource* source = nullptr;
    if (_spareSources.empty()) {
        source = &Owner().AddComponent<Engine::AudioSource>();
    } else {
        // The raw pointer is taken before the move, which leaves the unique_ptr empty; pop_back
        // then drops that empty holder.
        source = _spareSources.back().get();
        Owner().AddComponent(std::move(_spareSources.back()));
        _spareSources.pop_back();
    }
    source->playOnAwake = false;
    return *source;
}

void AudioManager::PlaySE(std::string_view seName, float volume) {
    auto found = seDict.find(std::string(seName));
    // Looked up before a source is sought, so an unknown name throws even when every source is
    // busy.
    if (found == seDict.end()) throw ArgumentError(std::string(seName) + " not found", "seName");

    Engine::AudioSource* free = nullptr;
    for (auto& link : seSources)
        if (Engine::AudioSource* s = link.TryGet(); s && !s->IsPlaying()) {
            free = s;
            break;
        }
    if (!free) {
        // At MaxSE 10, an eleventh sound while ten are playing is dropped. No playing effect is
        // cut off to make room.
        if (static_cast<int>(seSources.size()) >= MaxSE) {
            Engine::Log::Info("SE audio sources are full");
            Engine::Trace::Write("sound_dropped", {{"name", seName}});
            return;
        }
        free = &AddSource();
        seSources.emplace_back(free);
    }
    // A reused source still carries the settings of its last sound, so both are set before Play.
    free->volume = volume;
    free->clip = found->second;
    free->Play();
    TraceSound(*found->second, "effect");
}

void AudioManager::PlaySE(int no, float volume) {
    if (no < 0 || static_cast<std::size_t>(no) >= SEList.size())
        throw std::out_of_range("SE number " + std::to_string(no) + " is outside SEList (" +
                                std::to_string(SEList.size()) + " entries)");
    // The scene loader accepts null for a clip; such an entry names nothing to play.
    const Engine::AudioClipRef& clip = SEList[static_cast<std::size_t>(no)];
    if (!clip) throw ArgumentError("SEList entry " + std::to_string(no) + " holds no clip", "no");
    // Goes by name, so when entries 0 and 3 share a clip name, number 3 plays the clip of entry 0.
    PlaySE(clip->Name(), volume);
}

// A source destroyed by someone else is reported and left out; the others still follow.
template <class Apply>
void AudioManager::ForEachEffectSource(Apply apply) {
    // The index is passed along so that a report can say which entry is missing.
    for (std::size_t i = 0; i < seSources.size(); ++i)
        if (Engine::AudioSource* s = Fwk::Utility::ReportItem(seSources[i], *this, "seSources", i))
            apply(*s);
}

void AudioManager::StopSE() {
    ForEachEffectSource([](Engine::AudioSource& s) { s.Stop(); });
}

void AudioManager::PauseSE() {
    ForEachEffectSource([](Engine::AudioSource& s) { s.Pause(); });
}

void AudioManager::UnPauseSE() {
    ForEachEffectSource([](Engine::AudioSource& s) { s.UnPause(); });
}

void AudioManager::PlayBGM(std::string_view bgmName, float volume, bool loopFlg) {
    // Without a source the call ends before the name is looked up, so an unknown name does not
    // throw then.
    Engine::AudioSource* source = bgmSource.TryGet();
    if (!source) return;
    auto found = bgmDict.find(std::string(bgmName));
    if (found == bgmDict.end()) throw ArgumentError(std::string(bgmName) + " not found", "bgmName");
    // This also holds for paused music: asking for it again does not resume it, UnPauseBGM does.
    if (source->clip == found->second) return;
    source->Stop();
    source->clip = found->second;
    source->loop = loopFlg;
    source->volume = volume;
    source->Play();
    TraceSound(*found->second, "music");
}

// Without the none test of the other music operations: a missing source is an error here.
void AudioManager::BgmVolume(float volume) {
    Fwk::Utility::Require(bgmSource, *this, "bgmSource").volume = volume;
}
void AudioManager::SetBGMPitch(float pitch) {
    // PlayBGM sets volume and loop but no pitch, so a pitch set here carries over to the next
    // music.
    Fwk::Utility::Require(bgmSource, *this, "bgmSource").pitch = pitch;
}

void AudioManager::StopBGM() {
    if (Engine::AudioSource* source = bgmSource.TryGet()) {
        source->Stop();
        source->clip = nullptr;
    }
}

void AudioManager::PauseBGM() {
    if (Engine::AudioSource* source = bgmSource.TryGet()) source->Pause();
}

void AudioManager::UnPauseBGM() {
    if (Engine::AudioSource* source = bgmSource.TryGet()) source->UnPause();
}

// --- registration --------------------------------------------------------------------------------

void AudioManager::Register(Engine::TypeRegistry& r) {
    r.Register<AudioManager>("Game.AudioManager")
        .Field("BGMList", &AudioManager::BGMList, 0, Engine::Limits::ListFieldEntries)
        .Field("SEList", &AudioManager::SEList, 0, Engine::Limits::ListFieldEntries)
        .Field("MaxSE", &AudioManager::MaxSE, 0, Engine::Limits::PooledAudioSources);
}

}  // namespace Game
