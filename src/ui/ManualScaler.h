#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "ui/RatioSetts.h"

namespace brenlow::ui {

/// Fits an object to the screen's shape once, when it is created: of twelve phone shapes (height
/// over width) the nearest one's record moves the object and scales it, on top of where the scene put it.
class ManualScaler : public engine::Behaviour {
public:
    RatioSetts Ratio_4_x_3;      ///< 1.333
    RatioSetts Ratio_3_x_2;      ///< 1.5
    RatioSetts Ratio_5_x_3;      ///< 1.666
    RatioSetts Ratio_16_x_9;     ///< 1.777
    RatioSetts Ratio_19_5_x_10;  ///< 1.95
    RatioSetts Ratio_18_x_9;     ///< 2
    RatioSetts Ratio_18_5_x_9;   ///< 2.055
    RatioSetts Ratio_18_7_x_9;   ///< 2.077
    RatioSetts Ratio_19_x_9;     ///< 2.111
    RatioSetts Ratio_19_3_x_9;   ///< 2.144
    RatioSetts Ratio_19_5_x_9;   ///< 2.166
    RatioSetts Ratio_22_x_9;     ///< 2.444

    /// The shapes, height over width, in the order of the records above.
    static constexpr std::array<double, 12> kRatios = {1.333, 1.5,   1.666, 1.777, 1.95,  2,
                                                        2.055, 2.077, 2.111, 2.144, 2.166, 2.444};

    /// The index in kRatios nearest to `ratio`; on a tie the earlier shape.
    static std::size_t NearestIndex(double ratio);
    /// The record for the shape at `index` of kRatios.
    const RatioSetts& Record(std::size_t index) const;

protected:
    void Awake() override;
};

}  // namespace brenlow::ui
