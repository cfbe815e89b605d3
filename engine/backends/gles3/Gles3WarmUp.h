// A warm-up for the GPU driver: one camera pass and one UI batch that take every drawing path of
// the GLES 3 backend once, drawn by it at the start of its first frame (and again when its
// targets change), so that the driver builds its shader variants there.
//
// Drivers compile a variant of a program for each combination of fixed-function state, target
// format, texture kind and vertex layout at the first draw that uses it: Mesa's software driver
// does (one such draw mid-race cost a hundred heap allocations and milliseconds of compiling),
// and so do the phones' own drivers. Without the warm-up that compile lands on whichever frame
// first meets the combination (a board shown, a translucent thing in view) as a hitch.
//
// Every triangle and quad of it has no area, so it sets no pixel: the frame's picture is the
// same with or without it. Its mesh and textures are its own and go with it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

namespace Engine {

class Gles3WarmUp {
public:
    // `screenSize`: the picture's, in the UI's screen pixels.
    explicit Gles3WarmUp(glm::ivec2 screenSize);

    // Opaque and translucent items of every shading and lighting the backend tells apart,
    // each kind at several places of the instance buffer (a mesh drawn in groups moves its
    // instance attributes from draw to draw, and a driver may lay them out anew for that).
    const CameraPass& Pass() const { return _pass; }
    // Quads untextured and with a texture of every format and filter, clipped and not.
    const UiBatch& Batch() const { return _batch; }

private:
    Mesh _mesh;
    std::vector<DrawItem> _opaque, _transparent;
    CameraPass _pass;
    std::vector<std::unique_ptr<Texture>> _textures;
    UiBatch _batch;
};

}  // namespace Engine
