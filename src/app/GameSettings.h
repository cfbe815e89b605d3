// Start-up settings: judges the device class, caps the rendering height for it, and fixes the
// frame rate at 30 with vertical sync on every refresh.
#pragma once

#include <string_view>

#include "src/app/GraphicsMode.h"
#include "src/app/SingletonBehaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Fwk::Core {

class GameSettings final : public SingletonBehaviour<GameSettings> {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // Applies the graphics mode, then the frame rate, on the instance.
    static void SetupEnvironment();

    // The device class from processor frequency and GPU name (public for tests).
    static GraphicsMode JudgeQualityLevelByDeviceSpec();

private:
    void ApplyCurrentGraphicsMode();
    void ApplyCurrentFrameRate();

    // The device tests. The judgement uses IsLowSpecAndroid (and through it IsMaliXXX); the
    // high-spec and Adreno tests stay on purpose: they are part of the device-judgement API
    // that other device classes are judged with, kept with the same texts and thresholds.
    static bool IsLowSpecAndroid();
    static bool IsHighSpecAndroid();
    static bool IsMali();
    static bool IsMaliXXX(std::string_view ver);
    static bool IsAdreno();
    static bool IsAdrenoXXX(int num);
};

}  // namespace Fwk::Core
