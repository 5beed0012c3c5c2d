#pragma once

#include <string>
#include <vector>

#include "content/levelgen/Polygon.h"

namespace levelgen {

/// One picture's allowed region before targets are placed.
struct Shape {
    /// What the picture shows, safe in a file name ("house", "letter_g", "spiral").
    std::string Subject;
    /// The family it comes from: "tutorial", "silhouette", "glyph", "symbol" or "corridor".
    std::string Family;
    /// The allowed region in world units, inside (0,0)-(512,512).
    Polygon Region;
    /// Preferred target spots (branch tips, dead ends), in no particular order; the rest become decoys.
    std::vector<Vec2> Spots;
};

/// How hard a shape is made: corridor width, branching, mirroring.
struct ShapeParams {
    /// Corridor width in world units.
    double Width = 70.0;
    /// 0 (plain) to 3 (most branches and turns).
    int Complexity = 1;
    /// Mirror the picture left-right (used when a silhouette comes back later in the catalogue).
    bool Mirror = false;
    /// Draw the corridor kinds that have fixed proportions (rings, wave) with proportions from the level's own
    /// random stream, so they differ from one level to the next (later levels; the first hundred keep theirs).
    bool Vary = false;
    /// Turn the finished picture by this many degrees (a picture that comes back once it has been shown both
    /// ways round).
    double Turn = 0.0;
    /// Scale the picture's width by this before turning it (1: as drawn).
    double Squash = 1.0;
};

}  // namespace levelgen
