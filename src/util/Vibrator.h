// Haptic feedback entry point. Phones we ship on have no vibration service wired in yet, so
// Play returns at once without effect; the lengths below are what an Android back end would use.
// Nothing in the game calls it yet: it is kept as the one place a buzz would go through, so
// that a back end and its first callers can arrive together.
#pragma once

namespace Core::Utils {

class Vibrator {
public:
    // The middle strength is spelled "Midium", as the framework has always named it.
    enum class Type { Light = 0, Midium = 1, Heavy = 2 };

    Vibrator() = delete;

    // Does nothing, whatever the strength; safe to call from anywhere.
    static void Play(Type type);

private:
    // Vibration lengths on Android by strength, in milliseconds.
    static constexpr int ANDROID_LIGHT_VIBRATE_MS = 30;
    static constexpr int ANDROID_MIDIUM_VIBRATE_MS = 60;
    static constexpr int ANDROID_HEAVY_VIBRATE_MS = 90;
};

}  // namespace Core::Utils
