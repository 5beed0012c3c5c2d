#include "AutoplaySkill.h"

#include <algorithm>
#include <cmath>

namespace quarrow {

AutoplaySkill::AutoplaySkill(double skill, std::uint64_t seed)
    : mSkill(std::clamp(skill, 0.01, 1.0)), mRng(seed ^ 0x5EED5C111ull), mPatience(0) {
    // Patient players try up to ten times, hasty ones give up after five.
    mPatience = 5 + static_cast<int>(Uniform() * 6.0);
}

double AutoplaySkill::Uniform() {
    // The raw 53 high bits, the same on every platform (the standard distributions are not).
    return static_cast<double>(mRng() >> 11) * (1.0 / 9007199254740992.0);
}

double AutoplaySkill::ChanceToSolve(int targets, double routeLength, bool hinted) const {
    // A level's size: its targets and its route in units of 300 (a level of the middle hundred is about 7).
    const double size = std::max(1, targets) + std::max(0.0, routeLength) / 300.0;
    double chance = std::pow(mSkill, size / 7.0);
    // With the route on screen most of what is left to miss goes away.
    if (hinted) chance = 1.0 - (1.0 - chance) * 0.25;
    return std::clamp(chance, 0.02, 1.0);
}

bool AutoplaySkill::Solves(int targets, double routeLength, bool hinted) {
    return Uniform() < ChanceToSolve(targets, routeLength, hinted);
}

bool AutoplaySkill::StopsAfter(int wrong) {
    // One in a hundred stop after an easy level; every wrong try makes it likelier, up to one in four.
    return Uniform() < std::min(0.25, 0.01 + 0.03 * std::max(0, wrong));
}

double AutoplaySkill::ThinkSeconds(int targets) { return 0.8 + std::max(1, targets) * (0.3 + 0.6 * Uniform()); }

}  // namespace quarrow
