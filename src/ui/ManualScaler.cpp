/*
 * Corrects an object's position and scale once, in Awake, using the record of the nearest listed
 * screen ratio. kRatios and the list in Record are matched by index, so both must keep the same
 * order.
 */
#include "ui/ManualScaler.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::ui {

std::size_t ManualScaler::NearestIndex(double ratio) {
    std::size_t best = 0;
    // A start value above realistic differences lets the first shape win at once. An infinite or
    // NaN ratio passes no comparison and leaves index 0.
    double bestDiff = 1000;
    for (std::size_t i = 0; i < kRatios.size(); ++i) {
        const double diff = std::abs(ratio - kRatios[i]);
        // For 2400 by 1080 the ratio is 2.222: 2.166 is 0.056 away and 2.444 is 0.222 away, so
        // index 10 wins.
        if (diff < bestDiff) {
            bestDiff = diff;
            best = i;
        }
    }
    return best;
}

const RatioSetts& ManualScaler::Record(std::size_t index) const {
    const RatioSetts* records[] = {&Ratio_4_x_3,   &Ratio_3_x_2,    &Ratio_5_x_3,    &Ratio_16_x_9,
                                   &Ratio_19_5_x_10, &Ratio_18_x_9, &Ratio_18_5_x_9, &Ratio_18_7_x_9,
                                   &Ratio_19_x_9,  &Ratio_19_3_x_9, &Ratio_19_5_x_9, &Ratio_22_x_9};
    // Catches a ratio added without a record, but not two entries in the wrong order.
    static_assert(std::size(records) == kRatios.size());
    return *records[index < kRatios.size() ? index : 0];
}

void ManualScaler::Awake() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // The casts keep the fraction; integer division would turn 2400 / 1080 into 2.
    const double ratio = static_cast<double>(height) / static_cast<double>(width);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", ratio);
    engine::Log::Info("[Cur Ratio] ratio:" + std::string(text) + "; h:" + std::to_string(height) +
                      "; w:" + std::to_string(width));
    const RatioSetts& record = Record(NearestIndex(ratio));
    engine::Transform* t = GetTransform();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetAnchoredPosition(rt->AnchoredPosition() + record.PositionAddon);
    }
    // Multiplies the present scale, as the offset above adds to the present position, so a second
    // run would compound both.
    t->SetLocalScale(t->LocalScale() * record.ScaleMultiplierKoeff);
}

}  // namespace brenlow::ui
