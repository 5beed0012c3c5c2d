#pragma once

#include <string>
#include <vector>

#include "content/levelgen/Vec2.h"

namespace levelgen {

/// A target spot as a level holds it.
struct TargetSpot {
    /// Scene-object name, e.g. "circle_id3".
    std::string Name;
    /// Centre in world units.
    Vec2 Centre;
    /// Circle radius in world units.
    double Radius = 0.0;
};

/// A hint point as a level holds it.
struct HintSpot {
    /// Its hintPointId.
    int Id = -1;
    /// World position.
    Vec2 Position;
};

/// What the validator needs of one level scene, as written to or read from its prefab.
struct LevelData {
    /// Scene name (the prefab root's name).
    std::string SceneName;
    /// Picture size in world units.
    int SceneWidth = 512;
    /// Picture size in world units.
    int SceneHeight = 512;
    /// Number of MainCollider items found (exactly one is valid).
    int MainColliderCount = 0;
    /// The allowed region's rings in world units (even-odd).
    std::vector<Path> Region;
    /// Target spots in item order.
    std::vector<TargetSpot> Targets;
    /// Hint points in item order.
    std::vector<HintSpot> Hints;
    /// Asset paths referenced by the prefab.
    std::vector<std::string> Assets;
    /// The catalogue flags the level as a tutorial level.
    bool Tutorial = false;
};

}  // namespace levelgen
