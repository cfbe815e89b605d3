/*
 * Derives the rendering size from the screen size recorded in Boot and requests it from the
 * engine. Boot must come first; later requests start again from the recorded size, so repeated
 * changes do not add up.
 */
#include "src/app/ScreenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

namespace Fwk::Core {

void ScreenManager::Boot() {
    _originalWidth = _width = Engine::Screen::Width();
    _originalHeight = _height = Engine::Screen::Height();
}

void ScreenManager::SetResolutionWithBaseLength(int baseLength, float scale) {
    if (baseLength == refLength) return;
    refLength = baseLength;
    SetResolution(scale);
}

void ScreenManager::SetResolution(float scale) {
    // The cap at 1 prevents enlarging. A 1080x1920 screen with reference 960 gets rate 0.5 and
    // becomes 540x960; a 720 high screen with reference 1280 keeps its size.
    convertRate =
        std::min(static_cast<float>(refLength) / static_cast<float>(_originalHeight), 1.0f);
    _width = static_cast<int>(static_cast<float>(_originalWidth) * convertRate);
    _height = static_cast<int>(static_cast<float>(_originalHeight) * convertRate);
    const bool aboutOne = std::abs(scale - 1.0f) < 0.000001f * std::max(std::abs(scale), 1.0f);
    if (!aboutOne) {
        // Scales the already truncated size, so fractions are dropped a second time.
        _width = static_cast<int>(static_cast<float>(_width) * scale);
        _height = static_cast<int>(static_cast<float>(_height) * scale);
    }
    Engine::Screen::SetResolution(_width, _height, true);
    // Callbacks must not register further ones from here, since growing the vector would
    // invalidate this loop.
    for (const auto& callback : resolutionChangedCallback) callback(_width, _height);
}

void ScreenManager::RegisterResolutionChangedCallback(std::function<void(int, int)> callback) {
    resolutionChangedCallback.push_back(std::move(callback));
}

// --- registration --------------------------------------------------------------------------------

void ScreenManager::Register(Engine::TypeRegistry& r) {
    r.Register<Fwk::Core::ScreenManager>("Fwk.Core.ScreenManager")
        .Field("convertRate", &Fwk::Core::ScreenManager::convertRate)
        .Field("refLength", &Fwk::Core::ScreenManager::refLength);
}

}  // namespace Fwk::Core
