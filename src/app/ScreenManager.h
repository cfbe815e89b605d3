// The screen size recorded at start-up and the rendering resolution derived from a reference
// height: the picture is scaled so that its height does not exceed the reference.
#pragma once

#include <functional>
#include <vector>

#include "src/app/SingletonBehaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Fwk::Core {

class ScreenManager final : public SingletonBehaviour<ScreenManager> {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    int OriginalWidth() const { return _originalWidth; }
    int OriginalHeight() const { return _originalHeight; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    float convertRate = 0.0f;  // recorded size to reference size, at most 1
    int refLength = 0;         // reference height; 0 until a graphics mode is applied
    std::vector<std::function<void(int, int)>> resolutionChangedCallback;

    // Records the screen's current size as original and requested size.
    void Boot();
    // Sets the resolution for a new reference height; the same height again does nothing.
    void SetResolutionWithBaseLength(int baseLength, float scale);
    // Requests the resolution for the current reference height times scale, then calls the
    // callbacks with the new size.
    void SetResolution(float scale);
    void RegisterResolutionChangedCallback(std::function<void(int, int)> callback);

private:
    int _originalWidth = 0;
    int _originalHeight = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace Fwk::Core
