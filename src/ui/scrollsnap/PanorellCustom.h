// A paged scroll view: turns the scroll rect on its own scene object into pages that snap to
// the viewport's centre. Every direct child of the scroll rect's content is a panel, numbered
// from 0 in child order. The view lays the panels out along one axis, follows swipes, chooses
// a target panel after a release and slides the content to it, drives optional previous/next
// buttons and pagination toggles, can wrap around endlessly, deactivates panels far outside
// the viewport and applies its transition effects to every panel each frame.
//
// A behaviour; it owns its settings, events and effects. Panels, buttons, toggles and the
// scroll rect are links: the scene owns them. The scroll rect is driven only through its
// enabled switch, scroll axes, inertia, movement mode, velocity and content position.
//
// Sections: settings · callbacks · properties · layout and panels · motion · notifications.
// Configuration errors are logged with the prefix "<b>[Panorell]</b>".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"
#include "src/ui/scrollsnap/GraphicsFinder.h"
#include "src/ui/scrollsnap/TransitionEffectCustom.h"

namespace Engine {
class TypeRegistry;
}

namespace Fwk::Core {

class PanorellCustom : public Engine::Behaviour,
                       public Engine::IBeginDragHandler,
                       public Engine::IEndDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    enum class MovementType : std::int32_t { Fixed = 0, Free = 1 };
    enum class MovementAxis : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
    enum class SnapTarget : std::int32_t { Nearest = 0, Previous = 1, Next = 2 };
    enum class SizeControl : std::int32_t { Manual = 0, Fit = 1 };

    // --- settings (scene-set) -------------------------------------------------------------
    // Fixed: paged along one axis; Free: the content moves on both axes, no automatic layout.
    MovementType movementType = MovementType::Fixed;
    MovementAxis movementAxis = MovementAxis::Horizontal;
    // The view places and sizes the panels and the content itself.
    bool automaticallyLayout = true;
    // Fit: the cell size becomes the size of this object's UI rectangle at set-up.
    SizeControl sizeControl = SizeControl::Fit;
    glm::vec2 size{400.0f, 250.0f};  // cell size (width, height)
    // Gap between neighbouring cells, as a fraction of the cell size along the axis.
    float automaticLayoutSpacing = 0.25f;
    float leftMargin = 0.0f;  // margins of a panel inside its cell
    float rightMargin = 0.0f;
    float topMargin = 0.0f;
    float bottomMargin = 0.0f;
    bool infinitelyScroll = false;
    // Extra gap at the wrap seam, as a fraction of the cell size.
    float infiniteScrollingEndSpacing = 0.0f;
    // Panels more than one cell beyond the viewport's edge are deactivated.
    bool useOcclusionCulling = false;
    int startingPanel = 0;
    // The content follows drags; off, drags are blocked and the view keeps snapping.
    bool swipeGestures = true;
    float minimumSwipeSpeed = 0.0f;  // releases at or below it snap to the nearest panel
    Engine::Link<Engine::Button> previousButton;
    Engine::Link<Engine::Button> nextButton;
    Engine::Link<Engine::SceneObject> pagination;  // parent of the pagination toggles
    bool toggleNavigation = true;                  // a toggle switched on goes to its panel
    SnapTarget snapTarget = SnapTarget::Next;      // where a fast release goes
    float snappingSpeed = 10.0f;                   // per second, times the frame time
    // Scroll speed at or below which a released view chooses its target; -1: at once.
    float thresholdSnappingSpeed = -1.0f;
    // Inertia on from a drag's begin until a target is chosen, then off.
    bool hardSnap = true;
    bool useUnscaledTime = false;
    Engine::UiEvent<> onPanelChanged;    // the view settled on a new panel
    Engine::UiEvent<> onPanelSelecting;  // every drag step
    Engine::UiEvent<> onPanelSelected;   // a target panel was chosen
    Engine::UiEvent<> onPanelChanging;   // each frame while moving towards a new target
    std::vector<TransitionEffectCustom> transitionEffects;

    // --- callbacks (code-set) -------------------------------------------------------------
    // Told of each accepted change of target: (current panel, new target panel).
    std::function<void(int, int)> OnPanelSelectedCallback;
    // Stores a veto on selections, asked with (current, new target); false refuses it.
    void SetPanelSelectedCallback(std::function<bool(int, int)> callback) {
        _onPanelSelectedValidate = std::move(callback);
    }

    // --- properties -----------------------------------------------------------------------
    // The scroll rect's content and viewport; throw MissingObjectError when unset.
    Engine::UiRect& Content() const;
    Engine::UiRect& Viewport() const;
    int CurrentPanel() const { return _currentPanel; }
    void SetCurrentPanel(int panel) { _currentPanel = panel; }
    int TargetPanel() const { return _targetPanel; }
    void SetTargetPanel(int panel) { _targetPanel = panel; }
    int NearestPanel() const { return _nearestPanel; }
    void SetNearestPanel(int panel) { _nearestPanel = panel; }
    // Rebuilt by every Setup; may disagree with NumberOfPanels after the content changed.
    const std::vector<Engine::Link<Engine::SceneObject>>& Panels() const { return _panels; }
    void SetPanels(std::vector<Engine::Link<Engine::SceneObject>> panels) {
        _panels = std::move(panels);
    }
    const std::vector<Engine::Link<Engine::Toggle>>& Toggles() const { return _toggles; }
    void SetToggles(std::vector<Engine::Link<Engine::Toggle>> toggles) {
        _toggles = std::move(toggles);
    }
    // True while the scroll rect is disabled; setting it disables or enables the scroll rect.
    bool IsLockedPanelSelection() const;
    void SetIsLockedPanelSelection(bool locked);
    // The content's children now (live).
    int NumberOfPanels() const;
    // The content's velocity as the view measured it in its last frame (units per second).
    glm::vec2 Velocity() const { return _velocity; }

    // --- layout and panels ----------------------------------------------------------------
    // The full layout pass: panels, content, endless scrolling, occlusion, centring on
    // startingPanel without animation, buttons and pagination. Nothing without panels.
    void Setup();
    // Inserts a panel (re-parented under the content, keeping its world placement) at an
    // index from 0 to NumberOfPanels, and lays out again; the shown panel stays shown.
    void Add(Engine::SceneObject& panel, int index);
    void AddToFront(Engine::SceneObject& panel) { Add(panel, 0); }
    void AddToBack(Engine::SceneObject& panel) { Add(panel, NumberOfPanels()); }
    // Destroys the panel at an index at once and lays out again.
    void Remove(int index);
    void RemoveFromFront() { Remove(0); }
    void RemoveFromBack();

    // --- motion ---------------------------------------------------------------------------
    // Chooses a target panel (a valid panel number) and snaps to it; isFast moves the
    // content there in this call. Does nothing while the selection is locked.
    void GoToPanel(int panelNumber, bool isFast);
    // The panel after / before the one nearest the centre (wrapping with endless scrolling).
    void GoToNextPanel();
    void GoToPreviousPanel();
    // Adds to the scroll rect's velocity; a target is chosen again once it slows down.
    void AddVelocity(glm::vec2 velocity);

    // --- notifications (from the UI system) -----------------------------------------------
    void OnBeginDrag(Engine::UiPointerEvent& event) override;
    void OnEndDrag(Engine::UiPointerEvent& event) override;
    void OnDrag(Engine::UiPointerEvent& event) override;
    void OnPointerDown(Engine::UiPointerEvent& event) override;
    void OnPointerUp(Engine::UiPointerEvent& event) override;

protected:
    void Awake() override;   // finds the scroll rect
    void Start() override;   // validates, then sets up
    void Update() override;  // the frame pass

private:
    // --- set-up ---------------------------------------------------------------------------
    void Initialize();
    bool Validate();
    void LayOutPanel(Engine::UiRect& panel, int index) const;
    void LayOutContent(int count);
    void WireButtons();
    void WirePagination(int count);

    // --- frame pass -----------------------------------------------------------------------
    void OnOcclusionCulling(bool forceUpdate);
    void OnSelectingAndSnapping();
    void OnInfiniteScrolling(bool forceUpdate);
    void OnTransitionEffects();
    void OnSwipeGestures();
    void DetermineVelocity();

    // --- geometry and selection -----------------------------------------------------------
    // Panels the per-frame loops may visit: those that exist in the content and the arrays.
    int PanelCount() const;
    // The rectangle of panel i, or none (out of the arrays, or destroyed).
    Engine::UiRect* PanelRect(int index) const;
    glm::vec2 CentringOffset() const;
    glm::vec2 DisplacementFromCenter(int index) const;
    // The displacement an effect uses: the distance in Free mode, else along the axis.
    float EffectDisplacement(int index) const;
    // Whether a target this far from the centre counts as reached.
    bool IsNearCenter(glm::vec2 displacement) const;
    int DetermineNearestPanel() const;
    void SelectTargetPanel();
    void SnapToTargetPanel();
    void GoToPanelSubFast();
    void MoveTowardsTarget(bool atOnce);
    float FrameTime() const;
    // The scroll rect of the view's object; MissingObjectError naming the object without one.
    Engine::ScrollRect& Scroll() const;

    // --- run-time state -------------------------------------------------------------------
    bool _dragging = false;
    bool _selected = true;
    bool _pressing = false;
    float _releaseSpeed = 0.0f;
    float _contentLength = 0.0f;
    Direction _releaseDirection = Direction::Up;
    Engine::Link<Engine::ScrollRect> _scrollRect;
    glm::vec2 _previousContentAnchoredPosition{0.0f};
    glm::vec2 _velocity{0.0f};
    std::function<bool(int, int)> _onPanelSelectedValidate;

    int _currentPanel = 0;
    int _targetPanel = 0;
    int _nearestPanel = 0;
    std::vector<Engine::Link<Engine::UiRect>> _panelsRT;
    std::vector<Engine::Link<Engine::SceneObject>> _panels;
    std::vector<Engine::Link<Engine::Toggle>> _toggles;
    bool _setUp = false;  // a Setup has laid out panels; no frame pass before that
    // The active graphics of each panel, for the colour effects.
    std::vector<GraphicsFinder> _panelGraphics;
};

}  // namespace Fwk::Core

template <>
struct Engine::EnumNames<Fwk::Core::PanorellCustom::MovementType> {
    using E = Fwk::Core::PanorellCustom::MovementType;
    static constexpr std::pair<E, const char*> values[] = {{E::Fixed, "Fixed"}, {E::Free, "Free"}};
};
template <>
struct Engine::EnumNames<Fwk::Core::PanorellCustom::MovementAxis> {
    using E = Fwk::Core::PanorellCustom::MovementAxis;
    static constexpr std::pair<E, const char*> values[] = {{E::Horizontal, "Horizontal"},
                                                           {E::Vertical, "Vertical"}};
};
template <>
struct Engine::EnumNames<Fwk::Core::PanorellCustom::SnapTarget> {
    using E = Fwk::Core::PanorellCustom::SnapTarget;
    static constexpr std::pair<E, const char*> values[] = {
        {E::Nearest, "Nearest"}, {E::Previous, "Previous"}, {E::Next, "Next"}};
};
template <>
struct Engine::EnumNames<Fwk::Core::PanorellCustom::SizeControl> {
    using E = Fwk::Core::PanorellCustom::SizeControl;
    static constexpr std::pair<E, const char*> values[] = {{E::Manual, "Manual"}, {E::Fit, "Fit"}};
};
