// Keyframed curves as scene fields give them: read, evaluated around every key, and written
// back to JSON, which must read as the same curve; the quick reader of the JSON tree takes the
// same texts and reads the same curves.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/io/JsonText.h"
#include "engine/motion/AnimationCurve.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

int AnimationCurve(const std::uint8_t* data, std::size_t size) {
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const Engine::JsonDocument document(std::string(reinterpret_cast<const char*>(data), size));
    Engine::AnimationCurve quick;
    const bool quickRead = Engine::ReadPlainCurve(document.Root(), quick);
    Engine::AnimationCurve curve;
    try {
        curve = Engine::CurveFromJson(json);
    } catch (const Engine::FieldError&) {
        FuzzCheck(!quickRead, "the quick reader refuses what CurveFromJson refuses");
        return 0;
    }
    FuzzCheck(quickRead && quick == curve, "the quick reader reads the same curve");
    const auto& keys = curve.Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) FuzzCheck(!(keys[i].time < keys[i - 1].time), "keys stay in time order");
        for (const float t : {keys[i].time - 1.0f, keys[i].time, keys[i].time + 0.25f}) {
            (void)curve.Evaluate(t);
            (void)curve.EvaluateHeld(t);
        }
    }
    FuzzCheck(Engine::CurveFromJson(Engine::CurveToJson(curve)) == curve,
              "a curve written out reads back the same");
    return 0;
}

}  // namespace Fuzz
