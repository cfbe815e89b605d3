// Clip and controller files. The first byte picks which (odd: a controller); a controller's
// clips come from the fixtures' anim folder.
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/io/Content.h"
#include "engine/motion/AnimationLibrary.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

// The byte that picks the parser is cut off before the text starts, so a one-byte input parses an
// empty text.
int AnimationFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Engine::Content::SetRoot(TR_FIXTURES_DIR);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] & 1) {
            const Engine::AnimatorController c =
                Engine::AnimationLibrary::ParseController(text, "fuzz.controller.json");
            std::vector<std::uint8_t> values;
            for (const auto& p : c.parameters) values.push_back(p.defaultValue);
            // Each parameter's default goes in as one byte, in the order of the parameters. The
            // result is used as an index into the states, so a value equal to their count would
            // already be out of range.
            FuzzCheck(c.SelectState(values) < c.states.size(), "a state is always selected");
            for (const auto& s : c.states)
                FuzzCheck(s.targetSlots.size() == s.clip->targets.size(), "a slot per target");
        } else {
            const Engine::AnimationClip clip =
                Engine::AnimationLibrary::ParseClip(text, "fuzz.clip.json");
            FuzzCheck(std::isfinite(clip.length) && clip.length > 0, "a clip has a length");
            // Start, middle, end and a time well past the end: for a clip of length 2 these are 0,
            // 1, 2 and 5, and ClipTime must bring even the 5 back into 0 to 2.
            for (const double at : {0.0, 0.5 * clip.length, 1.0 * clip.length, 2.5 * clip.length}) {
                const float t = clip.ClipTime(at);
                FuzzCheck(t >= 0 && t <= clip.length, "clip time lies in the clip");
                for (const auto& target : clip.targets)
                    for (const auto& curve : target.curves) (void)curve.Evaluate(t);
            }
        }
    } catch (const Engine::AnimationFileError&) {
    }
    // A refused file also ends here. Only AnimationFileError counts as a refusal; another
    // exception type escapes and is a finding.
    return 0;
}

}  // namespace Fuzz
