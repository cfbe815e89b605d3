/*
 * Collects UI quads as four vertices each and groups neighbours into runs that can be drawn
 * together. AddRect and AddQuad both end in Append, which drops a quad lying wholly outside the
 * innermost clip or the visible area, and otherwise adds it to the last run or opens a new one.
 * Append reads the clip stack as it stands at that moment, so PushClip must come before the quads
 * it is to cut.
 */
#include "engine/render/UiBatch.h"

#include <stdexcept>

namespace Engine {

void UiBatch::AddRect(const Rect& rect, Color color) {
    AddRect(rect, color, nullptr);
}

void UiBatch::AddRect(const Rect& rect, Color color, const Texture* texture, const Rect& uv) {
    const glm::vec4 c = color.ToVec4();
    Append({UiVertex{{rect.x, rect.y}, {uv.x, uv.y}, c},
            UiVertex{{rect.x, rect.YMax()}, {uv.x, uv.YMax()}, c},
            UiVertex{{rect.XMax(), rect.YMax()}, {uv.XMax(), uv.YMax()}, c},
            UiVertex{{rect.XMax(), rect.y}, {uv.XMax(), uv.y}, c}},
           texture);
}

void UiBatch::AddQuad(const std::array<UiVertex, 4>& corners, const Texture* texture) {
    Append(corners, texture);
}

void UiBatch::Append(const std::array<UiVertex, 4>& corners, const Texture* texture) {
    const bool clipped = !_clipStack.empty();
    const Rect clip = clipped ? _clipStack.back() : Rect{};
    if (clipped && clip.IsEmpty()) return;  // nothing of it can show
    if (_bounded || clipped) {
        glm::vec2 lo = corners[0].position, hi = lo;
        for (const UiVertex& v : corners) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Touching edges count as outside: for r from 0 to 100 in x, a quad starting at 100 is
        // dropped. One starting at 99 is kept whole, with the clip left to the run.
        const auto outside = [&](const Rect& r) {
            return hi.x <= r.x || hi.y <= r.y || lo.x >= r.XMax() || lo.y >= r.YMax();
        };
        if ((_bounded && outside(_visible)) || (clipped && outside(clip))) return;
    }
    const auto quad = static_cast<std::uint32_t>(QuadCount());
    // Only the last run can grow, which keeps the drawing order: textures A, B, A make three runs,
    // not two.
    if (_runs.empty() || _runs.back().texture != texture || _runs.back().clipped != clipped ||
        (clipped && _runs.back().clip != clip))
        _runs.push_back({texture, clipped, clip, quad, 0});
    ++_runs.back().quadCount;
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
}

void UiBatch::PushClip(const Rect& rect) {
    _clipStack.push_back(_clipStack.empty() ? rect : Rect::Intersect(_clipStack.back(), rect));
}

void UiBatch::PopClip() {
    if (_clipStack.empty()) throw std::logic_error("UiBatch::PopClip without PushClip");
    _clipStack.pop_back();
}

void UiBatch::Clear() {
    _vertices.clear();
    _runs.clear();
    _clipStack.clear();
    _bounded = false;
}

void UiBatch::Reserve(std::size_t quads, std::size_t runs) {
    _vertices.reserve(quads * 4);
    _runs.reserve(runs);
}

void UiBatch::Clear(const Rect& visible) {
    Clear();
    _bounded = true;
    _visible = visible;
}

}  // namespace Engine
