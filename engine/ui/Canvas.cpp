/*
 * Draws and hit-tests trees of UI objects, and fits screen-space ones to the screen. OnEnable puts
 * a canvas into the world's sorted list and into UiPass, and Unlist takes it out of both; the UI
 * pass then calls DrawUi, while RaycastAll asks the listed canvases. Both walks start at a root
 * canvas and go down its tree, deriving each object's Node from its parent's, so a nested canvas
 * is handled by its root. Fit derives the scale and rectangle from the screen size, so it has to
 * run before a walk for the two to agree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace Engine {
namespace {

// The current world's active, enabled canvases in drawing order.
struct Canvases {
    std::vector<Canvas*> listed;
    std::uint64_t enabled = 0;  // enables so far, for the order of ties
};

// A node of a UI tree as the walks see it: the rectangle's size is worked out top-down, so
// no node asks its parents again.
struct Node {
    glm::mat4 world;
    glm::vec2 size{0.0f};  // of the rectangle, zero without one
    glm::vec2 pivot{0.0f};
    Rect area;  // in local space
};

// An object without a UiRect keeps a size of zero, and its children are then laid out against a
// parent of zero size.
Node ChildNode(const Transform& child, const Node& parent) {
    Node n;
    if (UiRect* rect = UiRect::Of(child.Owner())) {
        // This has to come before LocalMatrix reads the child below, so that the matrix reflects
        // the parent's present size and pivot. Hit tests come through here too, so they also sync
        // transforms.
        rect->SyncTransform(parent.size, parent.pivot);
        n.size = rect->SizeIn(parent.size);
        n.pivot = rect->Pivot();
        // Local space has its origin at the pivot: pivot (0.5, 0.5) and size 200 x 50 give an area
        // from (-100, -25) to (100, 25).
        n.area = {-n.pivot.x * n.size.x, -n.pivot.y * n.size.y, n.size.x, n.size.y};
    }
    n.world = parent.world * LocalMatrix(child);
    return n;
}

// There is no parent node to derive from, so the root takes its full world matrix and asks its own
// UiRect for the size.
Node RootNode(const Canvas& canvas) {
    Node n;
    n.world = canvas.GetTransform().LocalToWorld();
    if (const UiRect* rect = UiRect::Of(canvas.Owner())) {
        n.size = rect->Size();
        n.pivot = rect->Pivot();
        n.area = rect->GetRect();
    }
    return n;
}

// The mask's clip of an object, if it has an enabled mask and a rectangle.
bool MaskOf(const SceneObject& o, const UiSpace& space, const Node& node, Rect& clip) {
    const RectMask* mask = o.GetComponent<RectMask>();
    if (!mask || !mask->IsEnabled() || !UiRect::Of(o)) return false;
    clip = space.ScreenBounds(node.world, node.area);
    return true;
}

struct DrawWalk {
    UiBatch& batch;
    const UiSpace& space;
    float pixelScale;
};

// Draws an object before its children and the children in order, so later ones cover earlier ones.
// The mask's clip is pushed before the object's own graphics, so it cuts those as well as the
// children; nested masks are intersected by PushClip.
void DrawTree(const Transform& t, const Node& node, DrawWalk& w) {
    const SceneObject& o = t.Owner();
    Rect clip;
    const bool clipped = MaskOf(o, w.space, node, clip);
    if (clipped) w.batch.PushClip(clip);
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsEnabled())
            g->Draw(w.batch, {w.space, node.world, node.area, w.pixelScale});
    // Testing the child's own flag is enough, as the walk only gets here through active parents.
    for (const Transform* child : t.Children())
        if (child->Owner().ActiveSelf()) DrawTree(*child, ChildNode(*child, node), w);
    if (clipped) w.batch.PopClip();
}

struct HitWalk {
    glm::vec2 screen;
    const UiSpace& space;
    Graphic* hit = nullptr;
};

// Forward through the drawing order: the last graphic hit is the topmost.
void HitTree(const Transform& t, const Node& node, HitWalk& w) {
    const SceneObject& o = t.Owner();
    Rect clip;
    // A point outside the mask skips the object and its whole subtree, so what the mask cuts away
    // cannot be hit.
    if (MaskOf(o, w.space, node, clip) && !clip.Contains(w.screen)) return;
    bool haveLocal = false, onPlane = false;
    glm::vec2 local(0.0f);
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsEnabled() || !g->catchTaps) continue;
        // Worked out at most once per object, and only when it has a graphic that catches taps;
        // its graphics share the node's matrix.
        if (!haveLocal) {
            onPlane = w.space.ToLocal(node.world, w.screen, local);
            haveLocal = true;
        }
        if (onPlane && g->Contains(local, node.area)) w.hit = g;
    }
    for (const Transform* child : t.Children())
        if (child->Owner().ActiveSelf()) HitTree(*child, ChildNode(*child, node), w);
}

// Visits inactive objects and disabled labels as well, so that one shown later has not missed a
// change of scale.
template <class F>
void ForEachLabel(const Transform& t, F&& f) {
    for (const auto& c : t.Owner().Components())
        if (auto* label = dynamic_cast<TextLabel*>(c.get())) f(*label);
    for (const Transform* child : t.Children()) ForEachLabel(*child, f);
}

}  // namespace

void Canvas::Register(TypeRegistry& registry) {
    registry.Register<Canvas>("Engine.Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("worldCamera", &Canvas::worldCamera)
        .Optional()
        .Field("sortingOrder", &Canvas::_sortingOrder);
}

Canvas::~Canvas() {
    Unlist();
}

// --- lists ----------------------------------------------------------------------------------

void Canvas::Awake() {
    // Fit returns early without a UiRect, so one is added first.
    if (!UiRect::Of(Owner())) Owner().AddComponent<UiRect>();
    Fit();
}

bool Canvas::DrawnBefore(const Canvas* a, const Canvas* b) {
    return a->_sortingOrder != b->_sortingOrder ? a->_sortingOrder < b->_sortingOrder
                                                : a->_enableSequence < b->_enableSequence;
}

void Canvas::OnEnable() {
    Canvases& canvases = World::Current().Part<Canvases>();
    _enableSequence = ++canvases.enabled;
    auto& list = canvases.listed;
    // Its sequence number is the highest so far, so the canvas lands behind those with the same
    // sorting order.
    list.insert(std::upper_bound(list.begin(), list.end(), this, DrawnBefore), this);
    _listed = true;
    UiPass::Add(*this, _sortingOrder);
    Fit();
}

void Canvas::OnDisable() {
    Unlist();
}

void Canvas::Unlist() {
    // OnDisable and the destructor both come here; the flag turns the second call into a no-op.
    if (!_listed) return;
    // The Try form allows for the list no longer being there, as when a canvas is destroyed
    // without a current world.
    if (Canvases* canvases = World::TryCurrentPart<Canvases>()) std::erase(canvases->listed, this);
    UiPass::Remove(*this);
    _listed = false;
}

void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    // A canvas that is not listed just stores the order; OnEnable uses it when it inserts the
    // canvas.
    if (!_listed) return;
    auto& list = World::Current().Part<Canvases>().listed;
    std::stable_sort(list.begin(), list.end(), DrawnBefore);
    // UiPass keeps an order of its own, so it has to be told as well; adding again moves the
    // entry.
    UiPass::Add(*this, _sortingOrder);
}

// Returns the live list, not a copy: enabling, disabling or reordering a canvas changes it, so do
// none of these while looping over it.
const std::vector<Canvas*>& Canvas::All() {
    static const std::vector<Canvas*> none;
    const Canvases* canvases = World::TryCurrentPart<Canvases>();
    return canvases ? canvases->listed : none;
}

bool Canvas::IsRoot() const {
    return RootOf(Owner()) == this;
}

// Keeps climbing after the first canvas it finds, so the topmost one wins, whether or not it is
// enabled. The result is null when neither the object nor an ancestor has a canvas.
Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>()) root = c;
    return root;
}

UiRect& Canvas::GetRect() const {
    UiRect* rect = UiRect::Of(Owner());
    if (!rect) throw MissingObjectError("canvas '" + Owner().Path() + "' has no UiRect");
    return *rect;
}

// --- scale ----------------------------------------------------------------------------------

float Canvas::ScaleForScreen(glm::vec2 screen) const {
    // The lower bound keeps the scale above zero, as Fit divides the screen size by it.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    // Sizes below one pixel count as one, which keeps the logarithms finite for an empty window.
    const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / reference;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(ratio.x), logHeight = std::log2(ratio.y);
    // Blends the two ratios by their logarithms, so that doubling one and halving the other cancel
    // out at match 0.5. For a reference of 800 x 600 on a 3200 x 600 screen the ratios are 4 and
    // 1: match 0 gives 4, match 1 gives 1, and 0.5 gives 2.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::Fit() {
    if (renderMode != CanvasRenderMode::ScreenSpace) return;
    UiRect* rect = UiRect::Of(Owner());
    if (!rect) return;
    const glm::vec2 screen(static_cast<float>(Screen::Width()),
                           static_cast<float>(Screen::Height()));
    const float scale = ScaleForScreen(screen);
    if (scale != _scale) {  // labels bake their glyphs at the size they show
        _scale = scale;
        ForEachLabel(GetTransform(), [](TextLabel& label) { label.MarkDirty(); });
    }
    Transform& t = GetTransform();
    const glm::vec3 scale3(_scale, _scale, 1.0f);
    if (t.LocalScale() != scale3) t.SetLocalScale(scale3);
    if (t.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (rect->AnchorMin() != glm::vec2(0.0f) || rect->AnchorMax() != glm::vec2(0.0f))
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    // The size is in canvas units, which the scale turns back into pixels: a 1920 x 1080 screen at
    // scale 2 gives 960 x 540. With anchors at the corner and the pivot in the middle, the
    // position is the screen's centre, (960, 540).
    const glm::vec2 size = screen / _scale;
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != screen * 0.5f) rect->SetAnchoredPosition(screen * 0.5f);
}

bool Canvas::Space(UiSpace& space) const {
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        space = UiSpace::Screen();
        return true;
    }
    // Falls back to the main camera when none is set or it is gone. With neither, the canvas is
    // not drawn and cannot be hit.
    const Camera* camera = worldCamera.TryGet();
    if (!camera) camera = Camera::Main();
    if (!camera) return false;
    space = UiSpace::ThroughCamera(*camera);
    return true;
}

// --- frame work -----------------------------------------------------------------------------

void Canvas::Layout() {
    // Only screen-space roots fit the screen; the mode is checked first, as the root walk up
    // the parents costs a component search per ancestor.
    if (renderMode == CanvasRenderMode::ScreenSpace && IsRoot()) Fit();
}

void Canvas::DrawUi(UiBatch& batch) {
    // A nested canvas is registered with UiPass too, but its root's walk already draws it; going
    // on here would draw it twice.
    if (!IsRoot() || !IsActiveAndEnabled()) return;
    UiSpace space;
    if (!Space(space)) return;
    DrawWalk walk{batch, space, PixelScale()};
    DrawTree(GetTransform(), RootNode(*this), walk);
}

Graphic* Canvas::Raycast(glm::vec2 screen) const {
    if (!IsRoot() || !IsActiveAndEnabled()) return nullptr;
    UiSpace space;
    if (!Space(space)) return nullptr;
    HitWalk walk{screen, space};
    HitTree(GetTransform(), RootNode(*this), walk);
    return walk.hit;
}

Graphic* Canvas::RaycastAll(glm::vec2 screen) {
    Graphic* top = nullptr;
    // The list is in drawing order, so a later hit lies on top and replaces an earlier one.
    for (const Canvas* c : All())
        if (Graphic* hit = c->Raycast(screen)) top = hit;
    return top;
}

}  // namespace Engine
