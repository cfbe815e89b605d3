// One transition effect of a paged view: a curve that maps a panel's distance from the
// viewport's centre to the value of one property of the panel (its depth, a turn, a scale,
// a colour channel). A plain record kept by value in the view's `transitionEffects` list and
// read from scene files:
//
//   {"label": "localScale.x", "function": [[-500, 0.5], [0, 1], [500, 0.5]]}
//
// with the keys label, function, defaultFunction, minValue, maxValue, minDisplacement,
// maxDisplacement, their default* forms, showPanel, showDisplacement, showValue and
// panorell (a link to the view). The ranges, defaults and display flags are for editing
// tools; the curve alone gives the value.
#pragma once

#include <string>

#include "engine/core/Link.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/reflect/RecordCodec.h"

namespace Fwk::Core {

class PanorellCustom;

class TransitionEffectCustom {
public:
    TransitionEffectCustom() = default;
    // Sets the label, view, ranges and curve, and the same five values as the defaults.
    TransitionEffectCustom(std::string label, float minValue, float maxValue, float minDisplacement,
                           float maxDisplacement, Engine::AnimationCurve function,
                           Engine::Link<PanorellCustom> panorell);

    // --- value ----------------------------------------------------------------------------
    // The curve at this displacement; 0 without a curve.
    float GetValue(float displacement) const { return function.Evaluate(displacement); }

    // --- properties -----------------------------------------------------------------------
    const std::string& Label() const { return label; }
    void SetLabel(std::string value) { label = std::move(value); }
    float MinValue() const { return minValue; }
    void SetMinValue(float value) { minValue = value; }
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float value) { maxValue = value; }
    float MinDisplacement() const { return minDisplacement; }
    void SetMinDisplacement(float value) { minDisplacement = value; }
    float MaxDisplacement() const { return maxDisplacement; }
    void SetMaxDisplacement(float value) { maxDisplacement = value; }
    const Engine::AnimationCurve& Function() const { return function; }
    void SetFunction(Engine::AnimationCurve value) { function = std::move(value); }

    // --- editing --------------------------------------------------------------------------
    // Puts the defaults back into the four ranges and the curve.
    void Reset();

protected:
    float minDisplacement = 0.0f;
    float maxDisplacement = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float defaultMinValue = 0.0f;
    float defaultMaxValue = 0.0f;
    float defaultMinDisplacement = 0.0f;
    float defaultMaxDisplacement = 0.0f;
    bool showPanel = false;
    bool showDisplacement = false;
    bool showValue = false;

private:
    friend struct Engine::RecordFields<TransitionEffectCustom>;
    void SetDefaultValues(float minValue, float maxValue, float minDisplacement,
                          float maxDisplacement, Engine::AnimationCurve function);

    std::string label;
    Engine::AnimationCurve function;
    Engine::AnimationCurve defaultFunction;
    Engine::Link<PanorellCustom> panorell;
};

}  // namespace Fwk::Core

template <>
struct Engine::RecordFields<Fwk::Core::TransitionEffectCustom> {
    static void Describe(RecordLayout<Fwk::Core::TransitionEffectCustom>& layout);
};
