#include "engine/render/UiPass.h"

#include <algorithm>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/render/UiBatch.h"

namespace Engine {
namespace {
struct Entry {
    UiDrawer* drawer;
    int order;
};
std::vector<Entry>& Drawers() {
    static std::vector<Entry> drawers;
    return drawers;
}
}  // namespace

void UiPass::Add(UiDrawer& drawer, int order) {
    Remove(drawer);
    auto& list = Drawers();
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, {&drawer, order});
}

void UiPass::Remove(UiDrawer& drawer) {
    std::erase_if(Drawers(), [&](const Entry& e) { return e.drawer == &drawer; });
}

std::size_t UiPass::Count() {
    return Drawers().size();
}

void UiPass::DrawAll(UiBatch& batch) {
    // A drawer may unregister while drawing; walk a copy (kept, so frames do not allocate).
    static std::vector<Entry> entries;
    entries.assign(Drawers().begin(), Drawers().end());
    for (const Entry& e : entries) {
        const std::size_t clipDepth = batch.ClipDepth();
        GuardedCall(nullptr, typeid(*e.drawer), "DrawUi", [&] { e.drawer->DrawUi(batch); });
        // A drawer that forgot a PopClip must not clip the ones after it.
        while (batch.ClipDepth() > clipDepth) batch.PopClip();
    }
}

}  // namespace Engine
