// Tweens: move a scene object's world or local position to a target over a duration, then
// run a completion. The TweenSystem holds and advances them in frame step 6; a tween links
// its object without owning it, and one whose object is destroyed ends without completion.
//
//     Tween::MoveLocalTo(piece, p + glm::vec3(0, 1, 0), 0.2f, [this] { _moveWaitFlg = false; });
//
// Timing: a tween starts from where its object is when it is made and counts game time
// (scaled) from that frame; it first moves in step 6 of the next frame, and ends exactly on
// the target in the first frame whose time since the start reaches the duration (a duration
// of 0 or less ends in the next frame). Any number of tweens may move one object at once:
// each writes the position it computes, in start order, so the latest started shows.
//
// Default easing: OutQuad. A plain move should answer at once and settle softly: OutQuad
// leaves at full speed and slows to a stop on the target, with no overshoot that could
// carry a piece through its neighbours. Linear looks mechanical; in-out easings feel late.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Slots.h"

namespace Engine {

class SceneObject;
class TweenSystem;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic };
// Eased progress for a linear progress t in 0..1 (0 at 0, 1 at 1).
float EaseValue(Ease ease, float t);

// Names a tween; it may outlive it. A none handle (default) names nothing.
class TweenHandle : public GenerationalId<TweenSystem> {
public:
    TweenHandle() = default;
    // True until the tween has ended (completed, killed, or its object destroyed).
    bool IsRunning() const;
    // Ends the tween where it is, without its completion. Nothing for an ended tween.
    void Kill();
    // Changes the easing of a running tween.
    TweenHandle& SetEase(Ease ease);

private:
    friend class TweenSystem;
    using GenerationalId::GenerationalId;
};

class Tween {
public:
    static constexpr Ease DefaultEase = Ease::OutQuad;

    // Start tweens on the current TweenSystem; throw std::logic_error when there is none and
    // std::invalid_argument for a duration that is not a number. The completion runs in step
    // 6, after the object reached the target; a failure inside it is logged.
    static TweenHandle MoveTo(SceneObject& object, glm::vec3 target, float seconds,
                              std::function<void()> onComplete = {});
    static TweenHandle MoveLocalTo(SceneObject& object, glm::vec3 target, float seconds,
                                   std::function<void()> onComplete = {});
};

}  // namespace Engine
