#include "engine/render/UiPass.h"

#include <algorithm>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/UiBatch.h"

namespace Engine {
namespace {

struct Entry {
    UiDrawer* drawer;
    int order;
};
// The current world's drawers in drawing order, and the copy a pass walks.
struct UiDrawers {
    std::vector<Entry> listed;
    std::vector<Entry> walked;
};

}  // namespace

void UiPass::Add(UiDrawer& drawer, int order) {
    Remove(drawer);
    UiDrawers& drawers = World::Current().Part<UiDrawers>();
    auto& list = drawers.listed;
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, {&drawer, order});
    // Room for the copy a pass walks: a drawer added mid-race then costs the frames nothing.
    drawers.walked.reserve(list.capacity());
}

void UiPass::Remove(UiDrawer& drawer) {
    if (UiDrawers* drawers = World::TryCurrentPart<UiDrawers>())
        std::erase_if(drawers->listed, [&](const Entry& e) { return e.drawer == &drawer; });
}

std::size_t UiPass::Count() {
    const UiDrawers* drawers = World::TryCurrentPart<UiDrawers>();
    return drawers ? drawers->listed.size() : 0;
}

void UiPass::DrawAll(UiBatch& batch) {
    UiDrawers* drawers = World::TryCurrentPart<UiDrawers>();
    if (!drawers) return;
    // A drawer may unregister while drawing; walk a copy (kept, so frames do not allocate).
    std::vector<Entry>& entries = drawers->walked;
    entries.assign(drawers->listed.begin(), drawers->listed.end());
    for (const Entry& e : entries) {
        const std::size_t clipDepth = batch.ClipDepth();
        GuardedCall(nullptr, typeid(*e.drawer), "DrawUi", [&] { e.drawer->DrawUi(batch); });
        // A drawer that forgot a PopClip must not clip the ones after it.
        while (batch.ClipDepth() > clipDepth) batch.PopClip();
    }
}

}  // namespace Engine
