// Voice ids for audio outputs: a slot index and a generation packed in 32 bits, so that an
// id of a destroyed voice never reaches the voice that reuses its slot. The table owns its
// voices by value.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Engine {

template <class Voice>
class VoiceTable {
public:
    using VoiceId = AudioOutput::VoiceId;

    // Room for the voices a scene's sources make, so that a source first played mid-race
    // allocates no slot.
    VoiceTable() {
        _slots.reserve(InitialSlots);
        _free.reserve(InitialSlots);
    }

    VoiceId Add() {
        std::uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = std::uint32_t(_slots.size());
            if (slot >= SlotMask) return 0;
            _slots.push_back({});
        }
        Slot& s = _slots[slot];
        s.live = true;
        s.voice = Voice{};
        return (std::uint32_t(s.generation) << SlotBits) | (slot + 1);
    }
    // The voice, or nullptr for 0 and stale ids.
    Voice* Find(VoiceId id) {
        const std::uint32_t slot = (id & SlotMask) - 1;
        if (id == 0 || slot >= _slots.size()) return nullptr;
        Slot& s = _slots[slot];
        return s.live && s.generation == (id >> SlotBits) ? &s.voice : nullptr;
    }
    const Voice* Find(VoiceId id) const { return const_cast<VoiceTable*>(this)->Find(id); }
    void Remove(VoiceId id) {
        if (!Find(id)) return;
        const std::uint32_t slot = (id & SlotMask) - 1;
        Slot& s = _slots[slot];
        s.live = false;
        s.voice = Voice{};
        s.generation = std::uint16_t((s.generation + 1) & GenerationMask);
        _free.push_back(slot);
    }
    // Visits every live voice.
    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : _slots)
            if (s.live) f(s.voice);
    }
    std::size_t Count() const { return _slots.size() - _free.size(); }

private:
    static constexpr std::size_t InitialSlots = 32;
    static constexpr int SlotBits = 20;
    static constexpr std::uint32_t SlotMask = (1u << SlotBits) - 1;
    static constexpr std::uint32_t GenerationMask = (1u << (32 - SlotBits)) - 1;
    struct Slot {
        Voice voice{};
        std::uint16_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace Engine
