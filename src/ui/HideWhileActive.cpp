/*
 * Compares the watched object's active state with each listed object's own once per frame and
 * switches just those that differ.
 */
#include "src/ui/HideWhileActive.h"

#include "src/util/SceneLinks.h"

namespace Game {

void HideWhileActive::LateUpdate() {
    Engine::SceneObject* watched = objWatched.TryGet();
    if (!watched && !_reported) {
        Fwk::Utility::Report(objWatched, *this, "objWatched");
        _reported = true;
    }
    // A missing watched object counts as inactive, so the list is shown.
    const bool shown = !(watched && watched->ActiveInHierarchy());
    for (const auto& link : objHiddenList)
        if (Engine::SceneObject* o = link.TryGet(); o && o->ActiveSelf() != shown)
            o->SetActive(shown);
}

}  // namespace Game
