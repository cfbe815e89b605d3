/*
 * Each frame, sets the listed objects active or inactive, opposite to the watched object's state
 * in the hierarchy.
 */
#include "src/ui/HideWhileActive.h"

#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/util/SceneLinks.h"

namespace Game {

void HideWhileActive::LateUpdate() {
    Engine::SceneObject* watched = objWatched.TryGet();
    // This runs every frame, so _reported limits the message to one. A missing watched object
    // counts as inactive, and the listed objects are shown.
    if (!watched && !_reported) {
        Fwk::Utility::Report(*this, &HideWhileActive::objWatched);
        _reported = true;
    }
    const bool shown = !(watched && watched->ActiveInHierarchy());
    // Compares each object's own switch, not its state in the hierarchy, so an inactive parent
    // does not cause a SetActive call every frame.
    for (const auto& link : objHiddenList)
        if (Engine::SceneObject* o = link.TryGet(); o && o->ActiveSelf() != shown)
            o->SetActive(shown);
}

// --- registration --------------------------------------------------------------------------------

void HideWhileActive::Register(Engine::TypeRegistry& r) {
    r.Register<HideWhileActive>("Game.HideWhileActive")
        .Field("objWatched", &HideWhileActive::objWatched)
        .Field("objHiddenList", &HideWhileActive::objHiddenList, 0,
               Engine::Limits::ListFieldEntries);
}

}  // namespace Game
