// Motion of the paged view: the frame pass, velocity, the nearest panel, choosing a target
// after a release, snapping, endless scrolling, occlusion, swipe switches, the pointer and
// drag notifications and the go-to operations.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "src/ui/scrollsnap/PanorellCustom.h"

namespace Fwk::Core {

// --- frame pass -----------------------------------------------------------------------------

void PanorellCustom::Update() {
    if (!_setUp || NumberOfPanels() == 0) return;
    // The order matters: effects run after snapping and wrapping so that they see this frame's
    // final positions, and velocity is measured last so that it includes the snap movement.
    // Culling and wrapping therefore work from the velocity of the frame before.
    OnOcclusionCulling(false);
    OnSelectingAndSnapping();
    OnInfiniteScrolling(false);
    OnTransitionEffects();
    OnSwipeGestures();
    DetermineVelocity();
}

float PanorellCustom::FrameTime() const {
    return useUnscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

void PanorellCustom::DetermineVelocity() {
    const glm::vec2 now = Content().AnchoredPosition();
    const float dt = FrameTime();
    // A frame time of 0, such as paused scaled time, would divide by zero, so the old velocity
    // stays. Moving from 0 to -20 in 0.02 s gives -1000 units per second.
    if (dt > 0.0f) _velocity = (now - _previousContentAnchoredPosition) / dt;
    _previousContentAnchoredPosition = now;
}

void PanorellCustom::OnOcclusionCulling(bool forceUpdate) {
    // A content at rest needs no pass, as no displacement changes; forceUpdate is for callers that
    // need one at zero velocity.
    if (!useOcclusionCulling || !(glm::length(_velocity) > 0.0f || forceUpdate)) return;
    const Engine::UiRect& view = Viewport();
    const bool horizontal = movementAxis == MovementAxis::Horizontal;
    // With a viewport 400 wide and cells 400 wide the reach is 600: a panel displaced by 500 stays
    // active, one at 750 is switched off until it comes back within reach.
    const float reach = horizontal ? view.Width() / 2.0f + size.x : view.Height() / 2.0f + size.y;
    for (int i = 0, count = PanelCount(); i < count; ++i) {
        Engine::SceneObject* panel = _panels[i].TryGet();
        if (!panel || !PanelRect(i)) continue;
        const glm::vec2 d = DisplacementFromCenter(i);
        panel->SetActive(std::abs(horizontal ? d.x : d.y) <= reach);
    }
}

// Wraps by moving panels, never the content, so neither a drag nor the measured velocity sees a
// jump. With a half length of 1000 and a _contentLength of 2000, a panel at 1100 lands at -900.
// Each panel moves at most one length per call.
void PanorellCustom::OnInfiniteScrolling(bool forceUpdate) {
    if (!infinitelyScroll || !(glm::length(_velocity) > 0.0f || forceUpdate)) return;
    const int axis = movementAxis == MovementAxis::Horizontal ? 0 : 1;
    const float half = (axis == 0 ? Content().Width() : Content().Height()) * 0.5f;
    glm::vec2 jump(0.0f);
    jump[axis] = _contentLength;
    for (int i = 0, count = PanelCount(); i < count; ++i) {
        Engine::UiRect* panel = PanelRect(i);
        if (!panel) continue;
        if (DisplacementFromCenter(i)[axis] > half)
            panel->SetAnchoredPosition(panel->AnchoredPosition() - jump);
        else if (DisplacementFromCenter(i)[axis] < -half)
            panel->SetAnchoredPosition(panel->AnchoredPosition() + jump);
    }
}

void PanorellCustom::OnSwipeGestures() {
    Engine::ScrollRect& scroll = Scroll();
    const bool free = movementType == MovementType::Free;
    if (swipeGestures) {
        // Written every frame, so values set on the scroll rect from elsewhere do not last.
        scroll.horizontal = movementAxis == MovementAxis::Horizontal || free;
        scroll.vertical = movementAxis == MovementAxis::Vertical || free;
    } else {
        scroll.horizontal = scroll.vertical = !_dragging;
    }
}

void PanorellCustom::OnSelectingAndSnapping() {
    // _selected is false from a drag's begin or AddVelocity until GoToPanel accepts a request.
    // While it is true the content slides to the target, except under a held pointer, which would
    // otherwise have the content pulled away from it.
    if (_selected) {
        if ((!_dragging && !_pressing) || !swipeGestures) SnapToTargetPanel();
    } else if (!_dragging) {
        const float speed = glm::length(Scroll().Velocity());
        // A speed is never negative, so a threshold of -1 could not pass the first test and needs
        // its own. With a threshold of 200, a release at 500 coasts until the scroll rect has
        // slowed to 200.
        if (speed <= thresholdSnappingSpeed || thresholdSnappingSpeed == -1.0f) SelectTargetPanel();
    }
}

// --- geometry -------------------------------------------------------------------------------

int PanorellCustom::PanelCount() const {
    // The arrays date from the last set-up while the child count is live. With 5 entries but 4
    // children left, the loops visit 4.
    const std::size_t known = std::min(_panels.size(), _panelsRT.size());
    return std::min(NumberOfPanels(), static_cast<int>(known));
}

Engine::UiRect* PanorellCustom::PanelRect(int index) const {
    if (index < 0 || index >= static_cast<int>(_panelsRT.size())) return nullptr;
    return _panelsRT[index].TryGet();
}

glm::vec2 PanorellCustom::CentringOffset() const {
    const Engine::UiRect& view = Viewport();
    const bool free = movementType == MovementType::Free;
    return {movementAxis == MovementAxis::Horizontal || free ? view.Width() / 2.0f : 0.0f,
            movementAxis == MovementAxis::Vertical || free ? view.Height() / 2.0f : 0.0f};
}

// Zero means centred; positive means right of or above the centre. The index must have a live
// rectangle, since the result of PanelRect is dereferenced unchecked: callers test it first.
glm::vec2 PanorellCustom::DisplacementFromCenter(int index) const {
    const Engine::UiRect& view = Viewport();
    const Engine::UiRect& content = Content();
    const glm::vec2 anchor = content.AnchorMin();
    return PanelRect(index)->AnchoredPosition() + content.AnchoredPosition() -
           glm::vec2(view.Width() * (0.5f - anchor.x), view.Height() * (0.5f - anchor.y));
}

// Along the axis in Fixed mode: the displacement across it is a constant of the layout (minus
// half the viewport's height for a horizontal view), which says nothing about arrival. The
// measure is a tenth of the viewport's width on either axis.
bool PanorellCustom::IsNearCenter(glm::vec2 d) const {
    const Engine::UiRect& view = Viewport();
    if (movementType == MovementType::Free) return glm::length(d) < view.Width() / 10.0f;
    if (movementAxis == MovementAxis::Horizontal) return std::abs(d.x) < view.Width() / 10.0f;
    return std::abs(d.y) < view.Width() / 10.0f;
}

// The first pass finds the smallest distance over all panels, active or not; the second returns
// the first active panel at exactly that distance. Exact comparison works because both passes
// compute the same expression from unchanged positions. If only inactive panels match, the
// previous answer stands.
int PanorellCustom::DetermineNearestPanel() const {
    const int count = static_cast<int>(std::min(_panels.size(), _panelsRT.size()));
    float nearest = INFINITY;
    for (int i = 0; i < count; ++i)
        if (PanelRect(i) && _panels[i])
            nearest = std::min(nearest, glm::length(DisplacementFromCenter(i)));
    for (int i = 0; i < count; ++i) {
        const Engine::SceneObject* panel = _panels[i].TryGet();
        if (panel && PanelRect(i) && panel->ActiveSelf() &&
            glm::length(DisplacementFromCenter(i)) == nearest)
            return i;
    }
    return _nearestPanel;
}

// --- choosing a target ----------------------------------------------------------------------

void PanorellCustom::SelectTargetPanel() {
    _nearestPanel = DetermineNearestPanel();
    // Returning here leaves _selected false, so the choice is tried again next frame.
    if (!PanelRect(_nearestPanel)) return;
    const glm::vec2 d = DisplacementFromCenter(_nearestPanel);
    // The release speed and direction come from the last OnEndDrag; AddVelocity does not change
    // them.
    if (snapTarget == SnapTarget::Nearest || _releaseSpeed <= minimumSwipeSpeed) {
        GoToPanel(_nearestPanel, false);
        return;
    }
    // The sign of the displacement tells whether the nearest panel has already crossed the centre
    // in the direction of the swipe. Released to the left with panel 2 nearest at x = -60, Next
    // takes panel 3 and Previous keeps 2; at x = +60, Next keeps 2, which is still arriving, and
    // Previous goes back to 1.
    const bool next = snapTarget == SnapTarget::Next;
    switch (_releaseDirection) {
        case Direction::Up:
            if (next && d.y > 0.0f) return GoToPreviousPanel();
            if (!next && d.y < 0.0f) return GoToNextPanel();
            break;
        case Direction::Down:
            if (next && d.y < 0.0f) return GoToNextPanel();
            if (!next && d.y > 0.0f) return GoToPreviousPanel();
            break;
        case Direction::Left:
            if (next && d.x < 0.0f) return GoToNextPanel();
            if (!next && d.x > 0.0f) return GoToPreviousPanel();
            break;
        case Direction::Right:
            if (next && d.x > 0.0f) return GoToPreviousPanel();
            if (!next && d.x < 0.0f) return GoToNextPanel();
            break;
    }
    GoToPanel(_nearestPanel, false);
}

void PanorellCustom::GoToNextPanel() {
    _nearestPanel = DetermineNearestPanel();
    const int last = NumberOfPanels() - 1;
    // On the last panel without endless scrolling, the call still selects that panel again, which
    // brings it back to the centre.
    if (_nearestPanel != last)
        GoToPanel(_nearestPanel + 1, false);
    else
        GoToPanel(infinitelyScroll ? 0 : _nearestPanel, false);
}

void PanorellCustom::GoToPreviousPanel() {
    _nearestPanel = DetermineNearestPanel();
    if (_nearestPanel != 0)
        GoToPanel(_nearestPanel - 1, false);
    else
        GoToPanel(infinitelyScroll ? NumberOfPanels() - 1 : 0, false);
}

void PanorellCustom::GoToPanel(int panelNumber, bool isFast) {
    if (IsLockedPanelSelection()) return;
    const int known = static_cast<int>(_panels.size());
    if (panelNumber < 0 || panelNumber >= known) {
        if (known == 0)
            Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> There are no panels to go to.");
        else
            Engine::Log::ErrorAt(&Owner(),
                                 "<b>[Panorell]</b> Panel number must be an integer from 0 to "
                                 "{} (was {}).",
                                 known - 1, panelNumber);
        return;
    }
    const Engine::SceneObject* panel = _panels[panelNumber].TryGet();
    // An inactive or destroyed panel is not taken as target; the earlier target stays and the rest
    // of the call runs with it.
    if (panel && panel->ActiveSelf()) _targetPanel = panelNumber;
    if (_targetPanel != _currentPanel) {
        // The veto is asked before the callback, so the callback never hears of a refused target.
        // A refusal sends the view back to the current panel.
        if (_onPanelSelectedValidate && !_onPanelSelectedValidate(_currentPanel, _targetPanel))
            _targetPanel = _currentPanel;
        else if (OnPanelSelectedCallback)
            OnPanelSelectedCallback(_currentPanel, _targetPanel);
    }
    // Reached even when the target is unchanged or refused, so snapping resumes and
    // onPanelSelected fires in those cases too.
    _selected = true;
    onPanelSelected.Invoke();
    if (pagination) {
        // By index: a toggle's listener may come back here for the same panel.
        for (std::size_t i = 0; i < _toggles.size(); ++i) {
            Engine::Toggle* toggle = _toggles[i].TryGet();
            if (!toggle) continue;
            const bool isTarget = static_cast<int>(i) == _targetPanel;
            toggle->SetIsOn(isTarget);
            toggle->SetClickable(!isTarget);
        }
    }
    // Leftover inertia would keep moving the content against the snap; OnBeginDrag turns it on
    // again.
    if (hardSnap) Scroll().inertia = false;
    if (Engine::Button* next = nextButton.TryGet())
        next->Owner().SetActive(panelNumber != NumberOfPanels() - 1);
    if (Engine::Button* previous = previousButton.TryGet())
        previous->Owner().SetActive(panelNumber != 0);
    if (isFast) GoToPanelSubFast();
}

void PanorellCustom::AddVelocity(glm::vec2 velocity) {
    Engine::ScrollRect& scroll = Scroll();
    scroll.SetVelocity(scroll.Velocity() + velocity);
    // Stops the pull towards the old target, which would work against the added velocity.
    _selected = false;
}

// --- snapping -------------------------------------------------------------------------------

void PanorellCustom::SnapToTargetPanel() {
    MoveTowardsTarget(false);
}

void PanorellCustom::GoToPanelSubFast() {
    MoveTowardsTarget(true);
}

void PanorellCustom::MoveTowardsTarget(bool atOnce) {
    const Engine::UiRect* target = PanelRect(_targetPanel);
    if (!target) return;
    Engine::UiRect& content = Content();
    // With a viewport 400 wide and a target at x = 700, the content must go to 200 - 700 = -500.
    const glm::vec2 goal = CentringOffset() - target->AnchoredPosition();
    const glm::vec2 now = content.AnchoredPosition();
    // Each frame covers a share of the remaining distance: at speed 10 and 0.016 s, 16 of 100
    // units, then 13.44 of the remaining 84. The clamp keeps a long frame from overshooting: 0.2 s
    // would give a factor of 2.
    const glm::vec2 next =
        atOnce ? goal : glm::mix(now, goal, std::clamp(FrameTime() * snappingSpeed, 0.0f, 1.0f));
    if (next != now) content.SetAnchoredPosition(next);
    if (_currentPanel == _targetPanel) return;
    // The panel becomes current within the near-centre range, before the slide ends; later frames
    // finish the movement without further events. _currentPanel is set first so that listeners
    // read the new value.
    if (IsNearCenter(DisplacementFromCenter(_targetPanel))) {
        _currentPanel = _targetPanel;
        onPanelChanged.Invoke();
    } else {
        onPanelChanging.Invoke();
    }
}

// --- notifications --------------------------------------------------------------------------

void PanorellCustom::OnPointerDown(Engine::UiPointerEvent&) {
    _pressing = true;
}

void PanorellCustom::OnPointerUp(Engine::UiPointerEvent&) {
    _pressing = false;
}

void PanorellCustom::OnBeginDrag(Engine::UiPointerEvent&) {
    if (hardSnap) Scroll().inertia = true;
    _dragging = true;
    _selected = false;
}

void PanorellCustom::OnDrag(Engine::UiPointerEvent&) {
    if (_dragging) onPanelSelecting.Invoke();
}

void PanorellCustom::OnEndDrag(Engine::UiPointerEvent&) {
    _dragging = false;
    // Taken from the scroll rect, not from _velocity, which dates from the last frame pass.
    const glm::vec2 v = Scroll().Velocity();
    if (movementAxis == MovementAxis::Vertical)
        _releaseDirection = v.y > 0.0f ? Direction::Up : Direction::Down;
    else
        _releaseDirection = v.x > 0.0f ? Direction::Right : Direction::Left;
    // The length covers both axes, while the direction looks at one: (-300, 400) on a horizontal
    // view is a release to the left at 500.
    _releaseSpeed = glm::length(v);
}

}  // namespace Fwk::Core
