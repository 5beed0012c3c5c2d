#pragma once

#include <cstdint>
#include <string>

#include "content/levelgen/LevelData.h"
#include "content/levelgen/LevelValidator.h"
#include "content/levelgen/Polygon.h"
#include "content/levelgen/Shape.h"

namespace levelgen {

/// The idle animation of a solved picture, as the level's prefab declares it (component `IdleAnimation`).
struct IdleAnimationSettings {
    /// "bob" (up and down, amplitude in world units), "pulse" (scale 1 ± amplitude) or "sway" (rotation ±
    /// amplitude degrees), each a sine of the given period in seconds around the object's rest pose.
    std::string Kind = "bob";
    /// Amplitude, in the unit of the kind.
    double Amplitude = 6.0;
    /// Seconds per full cycle.
    double Period = 2.4;
};

/// One generated level: the data that is written and checked, and what its pictures are drawn from.
struct LevelPlan {
    /// Level number in the catalogue, from 1.
    int Number = 0;
    /// The scene as written.
    LevelData Data;
    /// The picture's family and subject (its region is the unrounded source).
    Shape Picture;
    /// The allowed region exactly as written (rounded to 0.1 unit).
    Polygon Region;
    /// Index into Palette::All().
    size_t PaletteIndex = 0;
    /// The solved picture's idle animation.
    IdleAnimationSettings Idle;
    /// Seed of the pictures' decoration.
    std::uint64_t ArtSeed = 0;
    /// The validator's findings on the written data.
    LevelReport Report;
};

}  // namespace levelgen
