/*
 * Turns a linear fraction into an eased one with a stateless formula per curve, and gives each
 * curve its text name. EaseValue settles the two ends first, so the formulas see only fractions
 * strictly between 0 and 1. The in-out curves join two halves at t = 0.5, and the bounce curves
 * are all built from OutBounce. Back and Elastic results can leave 0..1 on the way.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// Each in-out half is halved in height, so the larger constant (about 2.595) keeps the overshoot
// near 10%, as kBack does for the full curves.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature that meet at height 1, at t = 1/d, 2/d and 2.5/d. The added
// constants are the low points of the later arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres t on this arc: 0.5 becomes about -0.04545, which gives 0.015625 + 0.75 =
        // 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also maps NaN to the start
    // Some formulas miss their ends: OutExpo at 1 would give about 0.999, and InExpo at 0 about
    // 0.001.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // u runs from -1 to 0 here; t = 0.75 gives u = -0.5 and a result of 0.9375.
            float u = 2 * t - 2;
            return u * u * u / 2 + 1;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = t - 1; return u * u * u * u * u + 1; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return u * u * u * u * u / 2 + 1;
        }
        case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return std::pow(2.0f, 20 * t - 10) / 2;
            return (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
        case Ease::InOutCirc:
            if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
            return (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
        // Negative until t passes kBack / (kBack + 1), about 0.63.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
        case Ease::InOutBack: {
            if (t < 0.5f) { float u = 2 * t; return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2; }
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        // Elastic with amplitude 1 and period 0.3 (0.45 for in-out), as in Penner's originals.
        case Ease::InElastic: {
            // The quarter-period shift s makes the sine -1 at u = 0, so the curve arrives at 1.
            constexpr float p = 0.3f, s = p / 4;
            float u = t - 1;
            return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
        }
        case Ease::OutElastic: {
            constexpr float p = 0.3f, s = p / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
        }
        case Ease::InOutElastic: {
            // u runs from -1 to 1, and both branches give 0.5 at u = 0.
            constexpr float p = 0.45f, s = p / 4;
            float u = 2 * t - 1;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p);
            return std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) * 0.5f + 1;
        }
        // The out curve mirrored in both time and value.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1 - OutBounce(1 - 2 * t)) / 2;
            return (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum value, so the order must match Ease exactly.
    static constexpr const char* kNames[] = {
        "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
        "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    auto i = static_cast<std::size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "Linear";
}

}  // namespace engine
