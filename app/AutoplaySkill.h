#pragma once

#include <cstdint>
#include <random>

namespace quarrow {

/// The mistakes of the autoplay bot when it plays like a person of a given skill (--autoplay-skill P): a try
/// at a level solves it with a chance that falls with the level's size (P for a level of six targets along a
/// 300-unit route, more for smaller ones, less for bigger), a hint makes the next tries likelier to solve, the
/// player looks at the level a few seconds before each try, takes a hint after three wrong tries while it has
/// one, gives up on the game after a number of wrong tries on one level (drawn once per installation), and
/// after a solved level stops playing with a chance that grows with the wrong tries it took. Every draw comes
/// from its own stream, seeded from --seed, so a seeded run repeats and the game's draws stay as they are.
class AutoplaySkill {
public:
    /// Wrong tries on a level after which the player takes a hint, when one is left.
    static constexpr int HintAfter = 3;

    /// A player of skill P (0 < P <= 1) whose draws repeat from seed.
    AutoplaySkill(double skill, std::uint64_t seed);

    /// The chance that one try at a level with these targets and this hint-route length (world units) solves it.
    double ChanceToSolve(int targets, double routeLength, bool hinted) const;
    /// Draws whether the next try solves the level.
    bool Solves(int targets, double routeLength, bool hinted);
    /// Draws the simulated seconds the player looks at a level of this many targets before a try.
    double ThinkSeconds(int targets);
    /// Wrong tries on one level after which this player gives up on the game.
    int Patience() const { return mPatience; }
    /// Draws whether the player stops playing after solving a level that took this many wrong tries.
    bool StopsAfter(int wrong);
    /// The skill.
    double Skill() const { return mSkill; }

private:
    double Uniform();

    double mSkill;
    std::mt19937_64 mRng;
    int mPatience;
};

}  // namespace quarrow
