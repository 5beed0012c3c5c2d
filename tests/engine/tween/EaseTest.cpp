/*
 * Checks the float easing functions against double-precision reference formulas. One table pairs
 * each Ease with its reference; the first test compares the two at interior points, and the second
 * reuses the table to pin the ends and out-of-range input. The reference formulas are not
 * evaluated at 0 and 1, because some miss the exact end there: InExpo gives 2^-10, about 0.00098,
 * at 0. Separate tests cover the Back overshoot and the names.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::Ease;

// Penner's equations in their original (t, b, c, d) form, here with b = 0, c = 1, d = 1, in double.
constexpr double kPi = std::numbers::pi;
constexpr double kS = 1.70158;

// Four parabolas of equal curvature; 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at
// t = 1/2.75. Each later branch shifts t to its arc's lowest point and adds that point's height: t
// = 0.5 becomes about -0.04545 and gives 0.015625 + 0.75 = 0.765625.
double BounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + .75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + .9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

// With amplitude a = 1 the asin is a quarter turn, so s is p / 4 (0.075 for p = 0.3). That phase
// makes the sine -1 at t = 1, where the result is therefore 1.
double ElasticIn(double t, double p) {
    double a = 1, s = p / (2 * kPi) * std::asin(1 / a);
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

struct EaseCase {
    Ease ease;
    std::function<double(double)> penner;
};

const std::vector<EaseCase>& Cases() {
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InSine, [](double t) { return -std::cos(t * (kPi / 2)) + 1; }},
        {Ease::OutSine, [](double t) { return std::sin(t * (kPi / 2)); }},
        {Ease::InOutSine, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return -t * (t - 2); }},
        {Ease::InOutQuad, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t; t -= 1; return -0.5 * (t * (t - 2) - 1); }},
        {Ease::InCubic, [](double t) { return t * t * t; }},
        {Ease::OutCubic, [](double t) { t -= 1; return t * t * t + 1; }},
        {Ease::InOutCubic, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t; t -= 2; return 0.5 * (t * t * t + 2); }},
        {Ease::InQuart, [](double t) { return t * t * t * t; }},
        {Ease::OutQuart, [](double t) { t -= 1; return -(t * t * t * t - 1); }},
        {Ease::InOutQuart, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t; t -= 2; return -0.5 * (t * t * t * t - 2); }},
        {Ease::InQuint, [](double t) { return t * t * t * t * t; }},
        {Ease::OutQuint, [](double t) { t -= 1; return t * t * t * t * t + 1; }},
        {Ease::InOutQuint, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t * t; t -= 2; return 0.5 * (t * t * t * t * t + 2); }},
        {Ease::InExpo, [](double t) { return std::pow(2, 10 * (t - 1)); }},
        {Ease::OutExpo, [](double t) { return -std::pow(2, -10 * t) + 1; }},
        {Ease::InOutExpo, [](double t) { t *= 2; if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1)); t -= 1; return 0.5 * (-std::pow(2, -10 * t) + 2); }},
        {Ease::InCirc, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
        {Ease::OutCirc, [](double t) { t -= 1; return std::sqrt(1 - t * t); }},
        {Ease::InOutCirc, [](double t) { t *= 2; if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1); t -= 2; return 0.5 * (std::sqrt(1 - t * t) + 1); }},
        {Ease::InBack, [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {Ease::OutBack, [](double t) { t -= 1; return t * t * ((kS + 1) * t + kS) + 1; }},
        {Ease::InOutBack, [](double t) {
             // The scaled constant is about 2.595. At t = 0.25 the doubled t is 0.5, and the first
             // half gives about -0.0997.
             double s = kS * 1.525;
             t *= 2;
             if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
             t -= 2;
             return 0.5 * (t * t * ((s + 1) * t + s) + 2);
         }},
        {Ease::InElastic, [](double t) { return ElasticIn(t, 0.3); }},
        {Ease::OutElastic, [](double t) { return 1 - ElasticIn(1 - t, 0.3); }},
        {Ease::InOutElastic, [](double t) {
             // Penner's in-out elastic with period d * (.3 * 1.5).
             double p = 0.45, s = p / (2 * kPi) * std::asin(1.0);
             t *= 2;
             // Both halves meet at 0.5: there the shifted t is 0 and the sine is -1, so the second
             // half gives 1 - 0.5.
             if (t < 1) { t -= 1; return -0.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p)); }
             t -= 1;
             return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5 + 1;
         }},
        {Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
        {Ease::OutBounce, [](double t) { return BounceOut(t); }},
        {Ease::InOutBounce, [](double t) { if (t < 0.5) return (1 - BounceOut(1 - 2 * t)) * 0.5; return BounceOut(2 * t - 1) * 0.5 + 0.5; }},
    };
    return cases;
}

TEST(EaseTest, MatchesPennerAtSamplePoints) {
    // Relies on InOutBounce being the last enumerator and on values that run from 0 without gaps.
    ASSERT_EQ(Cases().size(), static_cast<std::size_t>(Ease::InOutBounce) + 1) << "every ease has a case";
    for (const EaseCase& c : Cases()) {
        // At 0.5 the doubled t is exactly 1, so the in-out formulas take their second half. The
        // tolerance leaves room for float rounding against the double reference.
        for (double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9}) {
            EXPECT_NEAR(engine::EaseValue(c.ease, static_cast<float>(t)), c.penner(t), 2e-5)
                << engine::EaseName(c.ease) << " at " << t;
        }
    }
}

TEST(EaseTest, EndsAreExactAndOutsideIsClamped) {
    for (const EaseCase& c : Cases()) {
        // Exact equality is intended, so a finished tween lands on its end value without a
        // residue.
        EXPECT_EQ(engine::EaseValue(c.ease, 0.0f), 0.0f) << engine::EaseName(c.ease);
        EXPECT_EQ(engine::EaseValue(c.ease, 1.0f), 1.0f) << engine::EaseName(c.ease);
        EXPECT_EQ(engine::EaseValue(c.ease, -0.5f), 0.0f) << engine::EaseName(c.ease);
        EXPECT_EQ(engine::EaseValue(c.ease, 1.5f), 1.0f) << engine::EaseName(c.ease);
        // NaN compares false with every bound, so range checks alone could let it through; it has
        // to count as the start.
        EXPECT_EQ(engine::EaseValue(c.ease, std::nanf("")), 0.0f) << engine::EaseName(c.ease);
    }
}

TEST(EaseTest, BackOvershootsByPennersConstant) {
    // OutBack peaks above 1 and InBack dips below 0; the dip's minimum for s = 1.70158 is about -0.1.
    float minIn = 1, maxOut = 0;
    // The dip lies at t = 2s / (3(s + 1)), about 0.42, and OutBack mirrors it at 0.58, so steps of
    // 0.01 come close enough for the 0.001 tolerance.
    for (int i = 1; i < 100; ++i) {
        minIn = std::min(minIn, engine::EaseValue(Ease::InBack, i / 100.0f));
        maxOut = std::max(maxOut, engine::EaseValue(Ease::OutBack, i / 100.0f));
    }
    EXPECT_NEAR(minIn, -0.1, 0.001);
    EXPECT_NEAR(maxOut, 1.1, 0.001);
}

TEST(EaseTest, NamesAreTheEnumNames) {
    EXPECT_EQ(std::string(engine::EaseName(Ease::OutQuad)), "OutQuad");
    EXPECT_EQ(std::string(engine::EaseName(Ease::InOutBounce)), "InOutBounce");
    EXPECT_EQ(std::string(engine::EaseName(Ease::Linear)), "Linear");
}

}  // namespace
