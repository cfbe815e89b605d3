// A rope of the tangle puzzle, drawn every frame from its own object (the top end, at a peg)
// down to a point on its piece, as a gently sagging chain of lit cylinder segments in the
// rope's colour. Ropes at different depths cross visibly over and under each other: each
// rope has a dark edge just behind it, so where two cross, the one in front is framed by its
// edge over the one behind. Bands of a second colour every few segments give each rope a
// pattern of its own besides its colour.
//
// The segments are child objects owned by the rope's object, so they show and hide with it.
// They are made at the rope's first frame, or earlier by Prepare (its puzzle prepares the
// ropes that wait hidden in the scene, so that showing one mid-game allocates nothing);
// frames only move them. They sit on the
// ignore-ray-cast layer and carry no collider, so taps pass through to the pieces. The rope's
// parent chain must be scaled uniformly (the segments are placed in the rope's local space).
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Link.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class RopeRenderer : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- fields (scene-set) -----------------------------------------------------------------
    Engine::Link<Engine::SceneObject> objEnd;  // the piece the rope hangs down to
    glm::vec3 endOffset{0.0f};                 // where on the piece, in its local space
    Engine::Color color{0.9f, 0.2f, 0.2f, 1.0f};
    float thickness = 0.15f;  // world units
    float sag = 0.12f;        // how far the middle hangs, per unit of sideways distance
    // Moves the whole chain along the rope's local z (away from a camera that faces the
    // board): ropes at one depth would meet in a seam where they cross; a step per rope
    // lets one pass over the other.
    float depthOffset = 0.0f;
    int segmentCount = 12;  // 1 or more; read when the segments are made
    // The piece is shown and hidden with the rope: for a piece that only takes part in the
    // layouts that show its rope, so that it does not stand on the board without one.
    bool isPieceShownWithRope = false;
    Engine::Link<Engine::SceneObject> objPiece;  // the piece shown with it (none: objEnd)
    // Shown while the rope is hidden: a mark that the piece hangs free (a loose rope end).
    Engine::Link<Engine::SceneObject> objShownWithoutRope;
    // The edge: this many times as thick as the rope (0: none), this far behind it along the
    // rope's local z, in this colour (alpha 0: the rope's colour, darkened).
    float outlineWidth = 0.0f;
    float outlineDepth = 0.06f;
    Engine::Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Every stripeEvery-th segment takes stripeColor (0: a plain rope).
    int stripeEvery = 0;
    Engine::Color stripeColor{1.0f, 1.0f, 1.0f, 1.0f};

    // --- state (read-only) ------------------------------------------------------------------
    // The points of the chain as last drawn, in world space: 0 is the top end, the last one
    // the end on the piece. Empty before the segments are made.
    std::size_t PointCount() const { return _points.size(); }
    glm::vec3 WorldPoint(std::size_t index) const;
    // False while the piece is missing: the segments are then hidden.
    bool IsDrawn() const { return _drawn; }

    // --- making -----------------------------------------------------------------------------
    // Makes the segments now if they are not made yet (hidden with the rope's object while it
    // is inactive); placed at the rope's first frame.
    void Prepare();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Place();
    void ShowSegments(bool shown);
    bool IsStripe(std::size_t segment) const;
    // The piece (when shown with the rope) and the loose-end mark, as the rope shows or not.
    void ShowPiece(bool shown);

    std::vector<Engine::Link<Engine::SceneObject>> _segments;
    std::vector<Engine::Link<Engine::SceneObject>> _edges;  // one behind each segment
    std::vector<glm::vec3> _points;                         // local to the rope's object
    bool _drawn = false;
};

}  // namespace Game
