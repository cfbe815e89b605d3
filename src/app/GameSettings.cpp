/*
 * Chooses a rendering height from the processor frequency and GPU name, passes it to
 * ScreenManager, then sets the frame pacing. SetupEnvironment runs both steps on the registered
 * instance, which is looked up but not created, so the component must be awake before the call.
 * Outside the editor ScreenManager must also exist and have run Boot, because the new resolution
 * is computed from the size recorded there.
 */
#include "src/app/GameSettings.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/app/ScreenManager.h"

namespace Fwk::Core {
namespace {
int Frequency() {
    return Engine::DeviceInfo::ProcessorFrequencyMHz();
}
std::string Gpu() {
    return Engine::DeviceInfo::GraphicsDeviceName();
}
}  // namespace

void GameSettings::SetupEnvironment() {
    GameSettings& settings = Instance().Get();
    settings.ApplyCurrentGraphicsMode();
    settings.ApplyCurrentFrameRate();
}

GraphicsMode GameSettings::JudgeQualityLevelByDeviceSpec() {
    // The low test comes first so that a listed GPU outweighs a fast processor: 3000 MHz with a
    // Mali-G71 gives Low. With other GPUs 2349 gives Low, 2350 gives Middle and 2800 gives High.
    if (IsLowSpecAndroid()) return GraphicsMode::Low;
    if (Frequency() >= 2800) return GraphicsMode::High;
    return GraphicsMode::Middle;
}

void GameSettings::ApplyCurrentGraphicsMode() {
    const std::optional<int> length = ReferenceLength(JudgeQualityLevelByDeviceSpec());
    if (!length) return;
    if (Engine::Application::IsEditor()) return;  // the editor keeps its resolution
    ScreenManager::Instance()->SetResolutionWithBaseLength(*length, 1.0f);
}

void GameSettings::ApplyCurrentFrameRate() {
    Engine::Time::SetTargetFrameRate(30);
    Engine::Time::SetVSyncCount(1);
}

// Each test reads the device information afresh; text tests are exact and case-sensitive.
bool GameSettings::IsLowSpecAndroid() {
    return Frequency() < 2350 || IsMaliXXX("G71") || IsMaliXXX("T880");
}
bool GameSettings::IsHighSpecAndroid() {
    return Frequency() >= 2800;
}
bool GameSettings::IsMali() {
    const std::string g = Gpu();
    return !g.empty() && g.find("Mali-") != std::string::npos;
}
bool GameSettings::IsMaliXXX(std::string_view ver) {
    return IsMali() && Gpu().find(ver) != std::string::npos;
}
bool GameSettings::IsAdreno() {
    const std::string g = Gpu();
    return !g.empty() && g.find("Adreno") != std::string::npos;
}
bool GameSettings::IsAdrenoXXX(int num) {
    // The digits may stand anywhere in the name, so 530 matches "Adreno (TM) 530".
    return IsAdreno() && Gpu().find(std::to_string(num)) != std::string::npos;
}

// --- registration --------------------------------------------------------------------------------

void GameSettings::Register(Engine::TypeRegistry& r) {
    r.Register<Fwk::Core::GameSettings>("Fwk.Core.GameSettings");
}

}  // namespace Fwk::Core
