// Set-up of the paged view: creation, validation, the layout pass, buttons and pagination,
// and adding and removing panels. The frame pass is in PanorellMotion.cpp, the transition
// effects in PanorellEffects.cpp.
#include "src/ui/scrollsnap/PanorellCustom.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/util/SceneLinks.h"

namespace Fwk::Core {

// --- creation and first frame ---------------------------------------------------------------

void PanorellCustom::Awake() {
    Initialize();
}

void PanorellCustom::Initialize() {
    // The result is not checked here; Scroll() requires it at each use.
    _scrollRect = GetComponent<Engine::ScrollRect>();
}

void PanorellCustom::Start() {
    if (!Validate())
        Fwk::Utility::RefuseValue(
            *this, &PanorellCustom::snappingSpeed,
            "Invalid configuration. A speed of 0 or more is expected; the view is not set up.");
    Setup();
}

bool PanorellCustom::Validate() {
    // Zero is allowed and only a negative speed is refused. Add and Remove ask again before their
    // layout pass, since the field is public and can change after Start.
    if (snappingSpeed < 0.0f) {
        Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> Snapping speed cannot be negative.");
        return false;
    }
    return true;
}

// --- properties -----------------------------------------------------------------------------

Engine::UiRect& PanorellCustom::Content() const {
    const Engine::ScrollRect& scroll = Scroll();
    return Fwk::Utility::Require(scroll.content, scroll, "content");
}

Engine::UiRect& PanorellCustom::Viewport() const {
    Engine::UiRect* view = Scroll().ViewRect();
    if (!view)
        throw Engine::MissingObjectError("the scroll rect of '" + Owner().Path() +
                                         "' has no viewport rectangle");
    return *view;
}

Engine::ScrollRect& PanorellCustom::Scroll() const {
    return Fwk::Utility::Require(_scrollRect, *this, "_scrollRect");
}

bool PanorellCustom::IsLockedPanelSelection() const {
    // The lock has no field of its own: it is the scroll rect's enabled state, so anything that
    // enables the scroll rect also unlocks panel selection.
    return !Scroll().IsEnabled();
}

void PanorellCustom::SetIsLockedPanelSelection(bool locked) {
    Scroll().SetEnabled(!locked);
}

int PanorellCustom::NumberOfPanels() const {
    // Counts the content's children as they are now, whereas _panels holds those of the last
    // completed Setup. The two differ between a change of children and the next pass.
    return static_cast<int>(Content().GetTransform().ChildCount());
}

// --- layout ---------------------------------------------------------------------------------

void PanorellCustom::Setup() {
    const int n = NumberOfPanels();
    if (n == 0) return;
    // Cleared first, so a pass that stops at one of the errors below leaves the view marked as not
    // set up. It is set again once the panel lists are complete.
    _setUp = false;
    if (startingPanel < 0 || startingPanel > n - 1) {
        // With 3 panels, a start of 7 becomes 2 and a start of -1 becomes 0. The result is written
        // back because the centring, the buttons and the dots below all read startingPanel.
        const int shown = std::clamp(startingPanel, 0, n - 1);
        Engine::Log::ErrorAt(&Owner(),
                             "<b>[Panorell]</b> Starting panel must be an integer from 0 to {} "
                             "(was {}); showing panel {}.",
                             n - 1, startingPanel, shown);
        startingPanel = shown;
    }

    Engine::ScrollRect& scroll = Scroll();
    // Also lifts a panel-selection lock, which is nothing but this flag turned off.
    scroll.SetEnabled(true);
    const bool free = movementType == MovementType::Free;
    const bool horizontal = movementAxis == MovementAxis::Horizontal;
    scroll.horizontal = free || horizontal;
    scroll.vertical = free || !horizontal;

    if (sizeControl == SizeControl::Fit) {
        const Engine::UiRect* own = GetComponent<Engine::UiRect>();
        if (!own)
            throw Engine::MissingObjectError("'" + Owner().Path() + "' has no UI rectangle to fit");
        // Overwrites the public field, so with Fit a size set in the scene does not survive the
        // first pass.
        size = own->Size();
    }
    const bool layOut = !free && automaticallyLayout;
    // The panels' pivots are fractions of the cell.
    if (layOut && (size.x == 0.0f || size.y == 0.0f)) {
        Engine::Log::ErrorAt(&Owner(),
                             "<b>[Panorell]</b> The panel size cannot be zero (it is {} x {}): "
                             "give the view a size.",
                             size.x, size.y);
        return;
    }

    const Engine::Transform& content = Content().GetTransform();
    // Collected in locals and moved into the members only after each panel has proved to have a
    // rectangle, so an early return does not leave half-filled lists. Panels laid out before the
    // failing one do keep their new places.
    std::vector<Engine::Link<Engine::SceneObject>> panels(n);
    std::vector<Engine::Link<Engine::UiRect>> rects(n);
    for (int i = 0; i < n; ++i) {
        Engine::SceneObject& panel = content.Child(static_cast<std::size_t>(i))->Owner();
        Engine::UiRect* rect = Engine::UiRect::Of(panel);
        if (!rect) {
            Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> Panel {} ('{}') has no UI rectangle.",
                                 i, panel.Path());
            return;
        }
        panels[i] = &panel;
        rects[i] = rect;
        if (layOut) LayOutPanel(*rect, i);
    }
    _panels = std::move(panels);
    _panelsRT = std::move(rects);
    _panelGraphics.resize(static_cast<std::size_t>(n));
    _setUp = true;

    if (free) {
        // These change the settings themselves, not just this pass: switching back from Free later
        // does not restore them. With automaticallyLayout off, Add and Remove refuse to work.
        useOcclusionCulling = false;
        infinitelyScroll = false;
        automaticallyLayout = false;
    } else {
        // Comes before the infinite-scroll block, which reads the content's width or height as set
        // here.
        if (automaticallyLayout) LayOutContent(n);
        if (infinitelyScroll) {
            scroll.movementType = Engine::ScrollMovement::Unrestricted;
            // The content's length plus a gap after the last panel, given as a fraction of a cell.
            // Three panels 100 wide without spacing and an end spacing of 0.5 give 300 + 50 = 350.
            _contentLength = horizontal ? Content().Width() + size.x * infiniteScrollingEndSpacing
                                        : Content().Height() + size.y * infiniteScrollingEndSpacing;
            OnInfiniteScrolling(true);
        }
        if (useOcclusionCulling) OnOcclusionCulling(true);
    }

    // The content moves against the panel's own position. With cells 100 wide and no spacing,
    // panel 1 stands at x 150, so the content goes 150 to the left of the centring offset.
    const glm::vec2 centred = CentringOffset() - _panelsRT[startingPanel]->AnchoredPosition();
    Content().SetAnchoredPosition(centred);
    _previousContentAnchoredPosition = centred;
    // All three indices start out equal, so no move between panels is pending. This comes before
    // WirePagination, which reads _targetPanel.
    _nearestPanel = _targetPanel = _currentPanel = startingPanel;

    WireButtons();
    WirePagination(n);
}

// Horizontal panels stand in a row from the content's left edge and fill its height; vertical
// ones stand in a column from its bottom edge, one cell high (were they to fill the content's
// height, their positions would count from its middle and no panel could be centred).
void PanorellCustom::LayOutPanel(Engine::UiRect& panel, int index) const {
    const float s = automaticLayoutSpacing;
    const float l = leftMargin, r = rightMargin, t = topMargin, b = bottomMargin;
    // Spacing is a fraction of the cell, so neighbouring panels are (s + 1) cells apart. With
    // cells of 100, spacing 0.25 and zero margins, index 2 gives a step of 2.5 and a position of
    // 50 + 250 = 300, the middle of its cell.
    const float step = (s + 1.0f) * static_cast<float>(index);
    panel.SetPivot({0.5f + ((r + l) / 2.0f - l) / size.x, 0.5f + ((t + b) / 2.0f - b) / size.y});
    if (movementAxis == MovementAxis::Horizontal) {
        panel.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        panel.SetSizeDelta({size.x - l + r, t + b});
        panel.SetAnchoredPosition({size.x / 2.0f + size.x * step, 0.0f});
    } else {
        panel.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        panel.SetSizeDelta({size.x - l + r, size.y - b + t});
        panel.SetAnchoredPosition({0.0f, size.y / 2.0f + size.y * step});
    }
}

void PanorellCustom::LayOutContent(int count) {
    const float s = automaticLayoutSpacing;
    Engine::UiRect& content = Content();
    if (movementAxis == MovementAxis::Horizontal) {
        content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        // With the pivot on the left edge, a longer content grows to the right only, and the
        // panels, anchored to that edge, keep their places.
        content.SetPivot({0.0f, 0.5f});
        // One cell and one gap per panel, less the gap after the last. Three cells of 100 with
        // spacing 0.25 give 375 - 25 = 350, that is 3 cells and 2 gaps.
        const float length = size.x * ((s + 1.0f) * static_cast<float>(count)) - s * size.x;
        // The height part is passed through unchanged: the anchors stretch the content vertically,
        // so it is an offset to the parent's height and not a length.
        content.SetSizeDelta({length, content.SizeDelta().y});
    } else {
        content.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        // The same idea turned upright: the pivot is on the bottom edge, so added panels extend
        // the content upwards.
        content.SetPivot({0.5f, 0.0f});
        const float length = size.y * ((s + 1.0f) * static_cast<float>(count)) - s * size.y;
        content.SetSizeDelta({size.x, length});
    }
}

void PanorellCustom::WireButtons() {
    // The listeners hold a link instead of `this` and resolve it at each click, so a button that
    // outlives the view does nothing.
    const Engine::Link<PanorellCustom> self(this);
    const int last = NumberOfPanels() - 1;
    if (Engine::Button* previous = previousButton.TryGet()) {
        // Setup runs again after each Add and Remove. Without this the listeners would pile up and
        // one click would move several panels. Listeners that other code put on the button are
        // dropped as well, so they have to be added after Setup.
        previous->onClick.RemoveAllListeners();
        previous->onClick.AddListener([self] {
            if (PanorellCustom* view = self.TryGet()) view->GoToPreviousPanel();
        });
        previous->Owner().SetActive(startingPanel != 0);
    }
    if (Engine::Button* next = nextButton.TryGet()) {
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([self] {
            if (PanorellCustom* view = self.TryGet()) view->GoToNextPanel();
        });
        // With a single panel, `last` is 0 and equals the start, so both buttons are hidden.
        next->Owner().SetActive(startingPanel != last);
    }
}

void PanorellCustom::WirePagination(int count) {
    Engine::SceneObject* dots = pagination.TryGet();
    if (!dots) return;
    // Collected anew on each pass. The search includes inactive toggles because dots beyond the
    // panel count are switched off below and must be found again when a panel is added.
    _toggles.clear();
    for (Engine::Toggle* toggle : dots->GetComponentsInChildren<Engine::Toggle>(true))
        _toggles.emplace_back(toggle);
    const Engine::Link<PanorellCustom> self(this);
    for (int i = 0; i < static_cast<int>(_toggles.size()); ++i) {
        Engine::Toggle* toggle = _toggles[i].TryGet();
        if (!toggle) continue;
        // Set before the listeners are replaced: those of an earlier pass see the change.
        toggle->SetIsOn(i == startingPanel);
        // The dot of the target panel cannot be clicked, so the user cannot switch it off by
        // tapping it.
        toggle->SetClickable(i != _targetPanel);
        // With 5 dots and 3 panels, dots 3 and 4 are hidden. With fewer dots than panels, the
        // remaining panels have no dot.
        toggle->Owner().SetActive(i < count);
        toggle->onValueChanged.RemoveAllListeners();
        const Engine::Link<Engine::Toggle> link(toggle);
        toggle->onValueChanged.AddListener([self, link, i](bool) {
            // The event also comes from a dot that goes off, so IsOn lets just the one switched on
            // navigate. toggleNavigation is read at the time of the event, so changing it needs no
            // new Setup.
            PanorellCustom* view = self.TryGet();
            Engine::Toggle* t = link.TryGet();
            if (view && t && t->IsOn() && view->toggleNavigation) view->GoToPanel(i, false);
        });
    }
}

// --- adding and removing --------------------------------------------------------------------

void PanorellCustom::Add(Engine::SceneObject& panel, int index) {
    const int n = NumberOfPanels();
    // An empty view takes any index but a negative one, which would name no panel.
    if (index < 0 || (n > 0 && index > n)) {
        Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> Index must be an integer from 0 to {}.",
                             n);
        return;
    }
    // An added panel gets its place from the automatic layout. Free movement turns that setting
    // off in Setup, so it ends up here too.
    if (!automaticallyLayout) {
        Engine::Log::Error(
            "<b>[Panorell]</b> \"Automatic Layout\" must be enabled for content to be dynamically "
            "added during runtime.");
        return;
    }
    Engine::Transform& t = panel.GetTransform();
    t.SetParent(&Content().GetTransform(), true);
    // Comes after SetParent because the index counts among the children of the new parent. An
    // index of n puts the panel last.
    t.SetSiblingIndex(index);
    if (!Validate()) return;
    // Keeps the view on the panel it was heading for: with target 2, an insertion at 1 moves that
    // panel to 3. An insertion at 2 leaves the start at 2, which shows the new panel instead.
    startingPanel = _targetPanel > index ? _targetPanel + 1 : _targetPanel;
    Setup();
}

void PanorellCustom::Remove(int index) {
    const int n = NumberOfPanels();
    // Tested before the range, whose message would otherwise name the impossible range 0 to -1.
    if (n == 0) {
        Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> There are no panels to remove.");
        return;
    }
    if (index < 0 || index > n - 1) {
        Engine::Log::ErrorAt(&Owner(), "<b>[Panorell]</b> Index must be an integer from 0 to {}.",
                             n - 1);
        return;
    }
    if (!automaticallyLayout) {
        Engine::Log::Error(
            "<b>[Panorell]</b> \"Automatic Layout\" must be enabled for content to be dynamically "
            "removed during runtime.");
        return;
    }
    // The content's own child: the index was checked against it, and Panels may be stale.
    Engine::World::Current().DestroyImmediate(
        Content().GetTransform().Child(static_cast<std::size_t>(index))->Owner());
    if (!Validate()) return;
    // The child is already destroyed, so NumberOfPanels is the reduced count, and equality with
    // index means the last panel went.
    const bool removedLastTarget = index == _targetPanel && index == NumberOfPanels();
    // Of 4 panels, removing target 3 shows 2. Removing target 1 stays at 1, where the next panel
    // has moved in. Removing 0 with target 3 gives 2, the same panel under its new index. Removing
    // a sole panel gives -1, but Setup returns on an empty content before it reads the value.
    startingPanel = removedLastTarget || _targetPanel > index ? _targetPanel - 1 : _targetPanel;
    Setup();
}

void PanorellCustom::RemoveFromBack() {
    const int n = NumberOfPanels();
    // An empty view passes 0 rather than -1, and Remove then reports that there are no panels.
    Remove(n > 0 ? n - 1 : 0);
}

// --- registration --------------------------------------------------------------------------------

void PanorellCustom::Register(Engine::TypeRegistry& r) {
    // The strings are the names used in scene files, so they must stay the same when a member is
    // renamed. Each Optional() belongs to the field before it: the two buttons and the pagination,
    // which the wiring above reads with TryGet and skips when unset.
    r.Register<PanorellCustom>("Fwk.Core.PanorellCustom")
        .Field("movementType", &PanorellCustom::movementType)
        .Field("movementAxis", &PanorellCustom::movementAxis)
        .Field("automaticallyLayout", &PanorellCustom::automaticallyLayout)
        .Field("sizeControl", &PanorellCustom::sizeControl)
        .Field("size", &PanorellCustom::size)
        .Field("automaticLayoutSpacing", &PanorellCustom::automaticLayoutSpacing)
        .Field("leftMargin", &PanorellCustom::leftMargin)
        .Field("rightMargin", &PanorellCustom::rightMargin)
        .Field("topMargin", &PanorellCustom::topMargin)
        .Field("bottomMargin", &PanorellCustom::bottomMargin)
        .Field("infinitelyScroll", &PanorellCustom::infinitelyScroll)
        .Field("infiniteScrollingEndSpacing", &PanorellCustom::infiniteScrollingEndSpacing)
        .Field("useOcclusionCulling", &PanorellCustom::useOcclusionCulling)
        .Field("startingPanel", &PanorellCustom::startingPanel)
        .Field("swipeGestures", &PanorellCustom::swipeGestures)
        .Field("minimumSwipeSpeed", &PanorellCustom::minimumSwipeSpeed)
        .Field("previousButton", &PanorellCustom::previousButton)
        .Optional()
        .Field("nextButton", &PanorellCustom::nextButton)
        .Optional()
        .Field("pagination", &PanorellCustom::pagination)
        .Optional()
        .Field("toggleNavigation", &PanorellCustom::toggleNavigation)
        .Field("snapTarget", &PanorellCustom::snapTarget)
        .Field("snappingSpeed", &PanorellCustom::snappingSpeed)
        .Field("thresholdSnappingSpeed", &PanorellCustom::thresholdSnappingSpeed)
        .Field("hardSnap", &PanorellCustom::hardSnap)
        .Field("useUnscaledTime", &PanorellCustom::useUnscaledTime)
        .Field("onPanelChanged", &PanorellCustom::onPanelChanged)
        .Field("onPanelSelecting", &PanorellCustom::onPanelSelecting)
        .Field("onPanelSelected", &PanorellCustom::onPanelSelected)
        .Field("onPanelChanging", &PanorellCustom::onPanelChanging)
        .Field("transitionEffects", &PanorellCustom::transitionEffects, 0,
               Engine::Limits::ListFieldEntries)
        .Operation("Setup", &PanorellCustom::Setup)
        .Operation("GoToNextPanel", &PanorellCustom::GoToNextPanel)
        .Operation("GoToPreviousPanel", &PanorellCustom::GoToPreviousPanel)
        .Operation("RemoveFromFront", &PanorellCustom::RemoveFromFront)
        .Operation("RemoveFromBack", &PanorellCustom::RemoveFromBack);
}

}  // namespace Fwk::Core
