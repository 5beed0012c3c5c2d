#pragma once

#include <functional>

namespace engine {

/// Easing curves by their usual names (Robert Penner's equations); Back overshoots by 1.70158.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// A custom easing curve: maps the linear fraction 0..1 to the eased fraction (0 → 0 and 1 → 1 expected).
using EaseFunction = std::function<float(float)>;

/// The eased fraction for a linear fraction `t` in 0..1 (values outside are clamped first).
float EaseValue(Ease ease, float t);

/// The name of an ease as written in code ("OutQuad"), for logs and data files.
const char* EaseName(Ease ease);

}  // namespace engine
