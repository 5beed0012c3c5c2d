#pragma once

#include <string>

namespace sdk {

/// The reward of a rewarded ad.
struct MediationReward {
    std::string label;
    int amount = 0;
};

}  // namespace sdk
