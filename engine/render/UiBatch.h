// The UI pass's drawing list: quads in screen pixels (origin bottom-left, y up), coloured
// and optionally textured, drawn in the order added over the scene with alpha blending.
// UI drawers fill it once a frame (see UiPass); backends read it. Texture pointers are
// transient: a drawer keeps its textures alive for the frame, the batch never stores them
// past Clear.
//
//   batch.AddRect({10, 10, 200, 50}, Color(0, 0, 0, 0.5f));            // a translucent panel
//   batch.AddRect(rect, Color::White(), &atlas, glyphUv);               // a textured quad
//   batch.PushClip(viewport); ... batch.PopClip();                      // a scroll rect's mask
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace Engine {

class Texture;

struct UiVertex {
    glm::vec2 position{0.0f};  // screen pixels
    glm::vec2 uv{0.0f};        // (0, 0) the texture's bottom-left
    glm::vec4 color{1.0f};     // multiplies the texture (straight, not premultiplied, alpha)
};

class UiBatch {
public:
    // --- drawing (UI drawers) ---------------------------------------------------------------
    void AddRect(const Rect& rect, Color color);
    void AddRect(const Rect& rect, Color color, const Texture* texture,
                 const Rect& uv = Rect{0.0f, 0.0f, 1.0f, 1.0f});
    // Any four corners (rotated or scaled quads), in the order bottom-left, top-left,
    // top-right, bottom-right of the picture; texture may be nullptr.
    void AddQuad(const std::array<UiVertex, 4>& corners, const Texture* texture);

    // Quads added until the matching PopClip are cut to this rectangle, intersected with the
    // clip around it. PopClip without a PushClip throws std::logic_error.
    void PushClip(const Rect& rect);
    void PopClip();
    std::size_t ClipDepth() const { return _clipStack.size(); }

    // --- reading (backends) -----------------------------------------------------------------
    // Consecutive quads that share a texture and a clip.
    struct Run {
        const Texture* texture = nullptr;
        bool clipped = false;
        Rect clip;
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
    };
    const std::vector<UiVertex>& Vertices() const { return _vertices; }  // 4 per quad
    const std::vector<Run>& Runs() const { return _runs; }
    std::size_t QuadCount() const { return _vertices.size() / 4; }
    bool IsEmpty() const { return _vertices.empty(); }

    // Empties the batch, keeping its memory. Quads added after it that lie wholly outside
    // `visible` (the picture, for the renderer) are dropped: a panel parked off screen then
    // costs no vertices and splits no runs. Without it every quad is kept.
    void Clear();
    void Clear(const Rect& visible);
    // Makes room for this many quads and runs up front, so that frames up to them allocate
    // nothing.
    void Reserve(std::size_t quads, std::size_t runs);

private:
    void Append(const std::array<UiVertex, 4>& corners, const Texture* texture);
    std::vector<UiVertex> _vertices;
    std::vector<Run> _runs;
    std::vector<Rect> _clipStack;
    bool _bounded = false;
    Rect _visible;
};

}  // namespace Engine
