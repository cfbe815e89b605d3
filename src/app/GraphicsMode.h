// Device classes and the rendering height each one is capped at.
#pragma once

#include <optional>

namespace Fwk::Core {

enum class GraphicsMode { Low = 0, Middle = 1, High = 2, None = 100000 };

// 960, 1280 or 1920; none for a mode without a reference length.
constexpr std::optional<int> ReferenceLength(GraphicsMode mode) {
    switch (mode) {
        case GraphicsMode::Low:
            return 960;
        case GraphicsMode::Middle:
            return 1280;
        case GraphicsMode::High:
            return 1920;
        case GraphicsMode::None:
            break;
    }
    return std::nullopt;
}

}  // namespace Fwk::Core
