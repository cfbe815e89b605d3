// Haptic feedback entry point. Phones we ship on have no vibration service wired in yet, so
// Play returns at once without effect; the lengths below are what an Android back end would use.
// It stays, empty, on purpose: game code calls it where a phone should buzz, so the calls are
// in place when a back end arrives. Do not remove it or its callers as dead code.
#pragma once

namespace Core::Utils {

class Vibrator {
public:
    // "Midium" is the spelling callers use; renaming it would break them for nothing.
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
