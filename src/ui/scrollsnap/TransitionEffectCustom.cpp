/*
 * Keeps two sets of ranges and curve in one record: working values and defaults. The constructor
 * fills both from the same arguments, Reset copies the defaults over the working set, and Describe
 * ties each field of both sets to its key in the record layout.
 */
#include "src/ui/scrollsnap/TransitionEffectCustom.h"

#include "src/ui/scrollsnap/PanorellCustom.h"

namespace Fwk::Core {

TransitionEffectCustom::TransitionEffectCustom(std::string label, float minValue, float maxValue,
                                               float minDisplacement, float maxDisplacement,
                                               Engine::AnimationCurve function,
                                               Engine::Link<PanorellCustom> panorell)
    : minDisplacement(minDisplacement),
      maxDisplacement(maxDisplacement),
      minValue(minValue),
      maxValue(maxValue),
      label(std::move(label)),
      function(function),
      panorell(panorell) {
    // The initialiser list has already copied the curve into the member, so the parameter can be
    // moved from here.
    SetDefaultValues(minValue, maxValue, minDisplacement, maxDisplacement, std::move(function));
}

void TransitionEffectCustom::SetDefaultValues(float minValue, float maxValue, float minDisplacement,
                                              float maxDisplacement,
                                              Engine::AnimationCurve function) {
    defaultMinValue = minValue;
    defaultMaxValue = maxValue;
    defaultMinDisplacement = minDisplacement;
    defaultMaxDisplacement = maxDisplacement;
    defaultFunction = std::move(function);
}

// Copies the curve instead of moving it, so the default survives repeated calls. Label, view link
// and show flags stay as they are.
void TransitionEffectCustom::Reset() {
    minValue = defaultMinValue;
    maxValue = defaultMaxValue;
    minDisplacement = defaultMinDisplacement;
    maxDisplacement = defaultMaxDisplacement;
    function = defaultFunction;
}

}  // namespace Fwk::Core

void Engine::RecordFields<Fwk::Core::TransitionEffectCustom>::Describe(
    RecordLayout<Fwk::Core::TransitionEffectCustom>& layout) {
    using Effect = Fwk::Core::TransitionEffectCustom;
    // The strings are the keys of the record form and need not follow the members: renaming a
    // member is harmless while its string stays, but a changed string no longer matches data
    // written under the old one.
    layout.Field("minDisplacement", &Effect::minDisplacement)
        .Field("maxDisplacement", &Effect::maxDisplacement)
        .Field("minValue", &Effect::minValue)
        .Field("maxValue", &Effect::maxValue)
        .Field("defaultMinValue", &Effect::defaultMinValue)
        .Field("defaultMaxValue", &Effect::defaultMaxValue)
        .Field("defaultMinDisplacement", &Effect::defaultMinDisplacement)
        .Field("defaultMaxDisplacement", &Effect::defaultMaxDisplacement)
        .Field("showPanel", &Effect::showPanel)
        .Field("showDisplacement", &Effect::showDisplacement)
        .Field("showValue", &Effect::showValue)
        .Field("label", &Effect::label)
        .Field("function", &Effect::function)
        .Field("defaultFunction", &Effect::defaultFunction)
        .Field("panorell", &Effect::panorell);
}
