/*
 * Reads a scene's content and reports each fault to the sink, going on after a finding rather than
 * stopping. InspectStaged covers links, sounds and puzzle boards; InspectRunning covers text sizes
 * and places on the canvas, which depend on layout. The inspections find their components through
 * Objects, mostly by way of ComponentsOf, so inactive objects are included unless an inspection
 * leaves them out itself. They share no state, and their order decides only the order of the
 * findings.
 */
#include "src/tools/SceneChecks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/motion/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/tangle/PuzzleFeedback.h"
#include "src/tangle/RopeGameController.h"
#include "src/ui/AudioManager.h"
#include "src/ui/ButtonPress.h"
#include "src/ui/EffectSound.h"
#include "src/ui/MoneyCountUp.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/ui/UiController.h"

namespace Game {
namespace {

// Every object of these trees, inactive ones too, parents before children.
std::vector<Engine::SceneObject*> Objects(const std::vector<Engine::Transform*>& roots) {
    std::vector<Engine::SceneObject*> all;
    // A stack in place of recursion. Roots and children go on in reverse so that the first comes
    // off first: roots A and B, with C and D under A, give A, C, D, B.
    std::vector<Engine::Transform*> open(roots.rbegin(), roots.rend());
    while (!open.empty()) {
        Engine::Transform* t = open.back();
        open.pop_back();
        all.push_back(&t->Owner());
        open.insert(open.end(), t->Children().rbegin(), t->Children().rend());
    }
    return all;
}
std::vector<Engine::SceneObject*> Objects(const Engine::Scene& scene) {
    return Objects(scene.Roots());
}

// Keeps the order of Objects, and lists every T of an object that carries several.
template <class T>
std::vector<T*> ComponentsOf(const Engine::Scene& scene) {
    std::vector<T*> found;
    for (Engine::SceneObject* object : Objects(scene))
        for (T* c : object->GetComponents<T>()) found.push_back(c);
    return found;
}

// A field's unsetLinks answers with a text naming what is unset, empty when all is well; fields
// marked optional are not asked.
void InspectLinks(const Engine::Scene& scene, const FindingSink& sink) {
    const Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    for (Engine::SceneObject* object : Objects(scene))
        for (const auto& component : object->Components()) {
            const Engine::TypeInfo* info = registry.TypeOf(*component);
            // Following the base chain also covers links declared in base types. A component whose
            // type is not registered has no info and is passed over, here and at the check below.
            for (const Engine::TypeInfo* t = info; t; t = t->base)
                for (const Engine::FieldInfo& field : t->fields) {
                    if (field.optional || !field.unsetLinks) continue;
                    const std::string unset = field.unsetLinks(*component);
                    if (unset.empty()) continue;
                    // The text's first word picks the grammar: one starting with "items" continues
                    // "are not set ... needs them", any other "is not set ... needs it".
                    const bool many = unset.starts_with("items");
                    sink(Severity::Error, component.get(), field.name,
                         unset + (many ? " are" : " is") + " not set, and the component needs " +
                             (many ? "them" : "it"));
                }
            if (info && info->check)
                if (const std::string problem = info->check(*component); !problem.empty())
                    sink(Severity::Error, component.get(), "", problem);
        }
}

// Why a clip cannot be played, or an empty text.
std::string ClipFailure(const Engine::AudioClipRef& clip) {
    // A clip can fail in two ways, by throwing or by keeping its failure to itself, and both end
    // up as the returned text. The clip is dereferenced at once, so callers test for an unset one
    // first.
    try {
        clip->Load();
        clip->OpenStream();
    } catch (const std::exception& e) {
        return e.what();
    }
    return clip->Failure();
}

// The game's fields that name an effect of the audio manager's SEList.
struct EffectNames {
    // Both the component and the names are pointers into the scene, so an entry is good only while
    // its component lives.
    const Engine::Component* component;
    std::vector<std::pair<const char*, const std::string*>> fields;
};

// The list is kept by hand: a new component with an effect name needs its entry here, or
// InspectSounds never looks at that name.
std::vector<EffectNames> EffectFields(const Engine::Scene& scene) {
    std::vector<EffectNames> all;
    for (const SoundOnEnable* c : ComponentsOf<SoundOnEnable>(scene))
        all.push_back({c, {{"seName", &c->seName}}});
    for (const ButtonPress* c : ComponentsOf<ButtonPress>(scene))
        all.push_back({c, {{"seName", &c->seName}}});
    for (const MoneyCountUp* c : ComponentsOf<MoneyCountUp>(scene))
        all.push_back({c, {{"seName", &c->seName}}});
    for (const ResultRankPartsController* c : ComponentsOf<ResultRankPartsController>(scene))
        all.push_back({c, {{"seName", &c->seName}}});
    for (const UiController* c : ComponentsOf<UiController>(scene))
        all.push_back({c, {{"resultSe", &c->resultSe}}});
    for (const PuzzleFeedback* c : ComponentsOf<PuzzleFeedback>(scene))
        all.push_back({c,
                       {{"liftSe", &c->liftSe},
                        {"dropSe", &c->dropSe},
                        {"putBackSe", &c->putBackSe},
                        {"pushSe", &c->pushSe},
                        {"notYetSe", &c->notYetSe},
                        {"overSe", &c->overSe},
                        {"boardInSe", &c->boardInSe}}});
    return all;
}

void InspectSounds(const Engine::Scene& scene, const FindingSink& sink) {
    // Filled from the SELists of all managers before any name is looked up, so a name passes if
    // any manager in the scene holds it.
    std::set<std::string, std::less<>> effects;
    const auto clips = [&](const Engine::Component& owner, const char* list,
                           const std::vector<Engine::AudioClipRef>& refs, bool isEffect) {
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const std::string field = fmt::format("{}[{}]", list, i);
            if (!refs[i]) {
                sink(Severity::Error, &owner, field, "names no clip");
                continue;
            }
            // Entered before the clip is tried, so a broken effect is reported once, at its list,
            // and not again by each component that names it.
            if (isEffect) effects.insert(refs[i]->Name());
            if (const std::string failure = ClipFailure(refs[i]); !failure.empty())
                sink(Severity::Error, &owner, field, "cannot be played: " + failure);
        }
    };
    const std::vector<AudioManager*> managers = ComponentsOf<AudioManager>(scene);
    for (const AudioManager* m : managers) {
        // Music is tried for playing but stays out of `effects`: a component that names a BGMList
        // clip as its effect is reported.
        clips(*m, "BGMList", m->BGMList, false);
        clips(*m, "SEList", m->SEList, true);
    }
    // A source without a clip is no finding; only a clip that is set is tried.
    for (const Engine::AudioSource* source : ComponentsOf<Engine::AudioSource>(scene))
        if (const Engine::AudioClipRef& clip = source->clip)
            if (const std::string failure = ClipFailure(clip); !failure.empty())
                sink(Severity::Error, source, "clip", "cannot be played: " + failure);
    for (const EffectNames& e : EffectFields(scene))
        for (const auto& [field, name] : e.fields) {
            // An empty name stands for no effect and is passed over.
            if (name->empty() || effects.count(*name)) continue;
            sink(Severity::Error, e.component, field,
                 managers.empty() ? fmt::format("names the effect \"{}\", but the scene has no "
                                                "Game.AudioManager to play it",
                                                *name)
                                  : fmt::format("names the effect \"{}\", which no "
                                                "Game.AudioManager's SEList holds",
                                                *name));
        }
}

// The board a puzzle's pieces and slots stand on: the largest box below the controller that
// is neither a piece nor a slot nor inside one.
const Engine::SceneObject* BoardOf(const RopeGameController& puzzle,
                                   const std::vector<const Engine::SceneObject*>& parts) {
    // Stays null when no mesh qualifies, and InspectBoards then skips the puzzle.
    const Engine::SceneObject* board = nullptr;
    float largest = 0.0f;
    for (const Engine::MeshRenderer* mesh :
         puzzle.Owner().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const Engine::Transform& t = mesh->Owner().GetTransform();
        if (std::any_of(parts.begin(), parts.end(), [&](const Engine::SceneObject* part) {
                return t.IsChildOf(part->GetTransform());
            }))
            continue;
        const glm::vec3 scale = t.LossyScale();
        // The absolute value keeps mirrored boxes, whose scale is negative, in the running. A box
        // scaled 8 by 10 counts 80 and beats one of 2 by 3 with 6; on a tie the first found stays.
        const float area = std::abs(scale.x * scale.y);
        if (area > largest) {
            largest = area;
            board = &mesh->Owner();
        }
    }
    return board;
}

void InspectBoards(const Engine::Scene& scene, const FindingSink& sink) {
    for (const RopeGameController* puzzle : ComponentsOf<RopeGameController>(scene)) {
        // The order in `parts` carries meaning: pieces, then slots, then ropes. With 5 pieces, 7
        // slots and 3 ropes, `pieces` is 5 and `placed` 12, so indices 0 to 4 are pieces and 5 to
        // 11 slots.
        std::vector<const Engine::SceneObject*> parts;
        // Unset links are left out, so an index in `parts` need not match the one in MoveList; the
        // finding names the object by its path instead.
        for (const auto& piece : puzzle->MoveList())
            if (const Engine::SceneObject* p = piece.TryGet()) parts.push_back(p);
        const std::size_t pieces = parts.size();
        for (const Engine::SceneObject* o : Objects({&puzzle->Owner().GetTransform()}))
            if (RopeGameController::IsSlot(*o)) parts.push_back(o);
        const std::size_t placed = parts.size();  // the pieces and the slots
        // Ropes are added only so that BoardOf does not take one for the board; the loop below
        // ends at `placed` and never tests where they lie.
        for (const auto& rope : puzzle->RopeList())
            if (const Engine::SceneObject* r = rope.TryGet()) parts.push_back(r);
        const Engine::SceneObject* board = BoardOf(*puzzle, parts);
        if (!board) continue;
        const Engine::Transform& frame = board->GetTransform();
        for (std::size_t i = 0; i < placed; ++i) {
            // In the board's own space its box runs from -0.5 to 0.5, whatever its scale or
            // rotation. On an unrotated board 8 wide centred at 0, a piece at x = 3 lands at 0.375
            // and passes, one at x = 5 lands at 0.625 and is reported. Only the object's position
            // counts, not its size, and depth is ignored.
            const glm::vec3 at = frame.InverseTransformPoint(parts[i]->GetTransform().Position());
            if (std::abs(at.x) <= 0.5f && std::abs(at.y) <= 0.5f) continue;
            sink(Severity::Error, puzzle, i < pieces ? "moveList" : "",
                 fmt::format("the {} '{}' stands outside the board '{}'",
                             i < pieces ? "piece" : "slot", parts[i]->Path(), board->Path()));
        }
    }
}

// Under an animator or a scroll rect, UI off the canvas may be on its way in.
bool CanBeBroughtIn(const Engine::SceneObject& object) {
    // Starts at the object itself and climbs to the root, so an animator on a distant ancestor is
    // enough, whether or not it moves this object.
    for (const Engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->Owner().GetComponent<Engine::Animator>() ||
            t->Owner().GetComponent<Engine::ScrollRect>())
            return true;
    return false;
}

void InspectTexts(const Engine::Scene& scene, const FindingSink& sink) {
    // As the layout measures: what lies less than half a unit past the label still fits.
    constexpr float Slack = 0.5f;
    for (Engine::TextLabel* label : ComponentsOf<Engine::TextLabel>(scene)) {
        const Engine::UiRect* rect = Engine::UiRect::Of(label->Owner());
        // Labels that are switched off or empty show nothing, and without a rectangle there is no
        // size to compare with.
        if (!rect || !label->IsActiveAndEnabled() || label->GetText().empty()) continue;
        const glm::vec2 text = label->PreferredSize();
        const glm::vec2 size = rect->Size();
        // Width is judged apart from height, so one label can get two warnings. In a label 200
        // wide, a text of 200.4 fits and one of 201 is reported.
        if (text.x > size.x + Slack)
            sink(Severity::Warning, label, "text",
                 fmt::format("the text is {:.0f} units wide, its label {:.0f}", text.x, size.x));
        // Dropped lines are tested first, as they say more than the height does; the height alone
        // is reported only when every line shows.
        if (label->VisibleLineCount() < label->LineCount())
            sink(Severity::Warning, label, "text",
                 fmt::format("the label shows {} of the text's {} lines: the text is {:.0f} "
                             "units tall, its label {:.0f}",
                             label->VisibleLineCount(), label->LineCount(), text.y, size.y));
        else if (text.y > size.y + Slack)
            sink(Severity::Warning, label, "text",
                 fmt::format("the text is {:.0f} units tall, its label {:.0f}", text.y, size.y));
    }
}

// A rectangle's extent in world x and y (a screen canvas's world is the screen's pixels).
std::pair<glm::vec2, glm::vec2> Bounds(const Engine::UiRect& r) {
    // All corners are compared because a rotated or mirrored rectangle has no fixed lowest one.
    // The extent of a rotated rectangle is larger than the rectangle: a square of side 100 turned
    // by 45 degrees spans about 141.
    const auto corners = r.WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi};
}

void InspectCanvases(const Engine::Scene& scene, const FindingSink& sink) {
    for (const Engine::Canvas* canvas : ComponentsOf<Engine::Canvas>(scene)) {
        // Nested canvases are skipped because the search below the root canvas reaches their
        // graphics, which would otherwise be reported twice.
        if (!canvas->IsRoot() || !canvas->IsActiveAndEnabled() ||
            canvas->renderMode != Engine::CanvasRenderMode::ScreenSpace)
            continue;
        const auto [canvasLo, canvasHi] = Bounds(canvas->GetRect());
        for (const Engine::Graphic* graphic :
             canvas->Owner().GetComponentsInChildren<Engine::Graphic>(false)) {
            const Engine::UiRect* rect = Engine::UiRect::Of(graphic->Owner());
            // The search leaves out inactive objects, but a disabled graphic on an active one
            // still has to be dropped here.
            if (!rect || !graphic->IsEnabled() || CanBeBroughtIn(graphic->Owner())) continue;
            const auto [lo, hi] = Bounds(*rect);
            // Any overlap passes, while merely touching an edge does not: on a canvas from 0 to
            // 1920, a graphic from 1900 to 2000 is accepted and one from 1920 to 2000 is reported.
            if (hi.x > canvasLo.x && lo.x < canvasHi.x && hi.y > canvasLo.y && lo.y < canvasHi.y)
                continue;
            sink(Severity::Warning, graphic, "",
                 "lies wholly off the canvas (its rectangle meets no part of the screen)");
        }
    }
}

}  // namespace

void InspectStaged(Engine::Scene& scene, const FindingSink& sink) {
    InspectLinks(scene, sink);
    InspectSounds(scene, sink);
    InspectBoards(scene, sink);
}

void InspectRunning(Engine::Scene& scene, const FindingSink& sink) {
    InspectTexts(scene, sink);
    InspectCanvases(scene, sink);
}

}  // namespace Game
