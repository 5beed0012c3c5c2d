#pragma once

namespace levelgen {

/// The measures every level is made and checked with, in world units of a 512-wide picture.
struct LevelMetrics {
    /// Picture size.
    static constexpr int SceneSize = 512;
    /// How far the planned stroke keeps from the region's edge, so that a finger following the hint never
    /// slips out: 18 units is about 3.5% of the picture's width (roughly 1.5 mm on a phone held upright).
    static constexpr double FingerTolerance = 18.0;
    /// Extra distance the planner keeps on top of the tolerance, so rounding of the written data and the
    /// chord approximation of arcs never bring the route onto the tolerance line.
    static constexpr double PlanMargin = 3.0;
    /// Radius of a target spot's circle collider.
    static constexpr double TargetRadius = 20.0;
    /// A target's centre keeps this much more than its radius from the region's edge.
    static constexpr double TargetMargin = 4.0;
    /// Minimum distance between two target centres (2.5 radii).
    static constexpr double TargetSpacing = 2.5 * TargetRadius;
    /// Largest distance between consecutive hint points.
    static constexpr double HintSpacing = 40.0;
    /// Most targets a level may have.
    static constexpr int MaxTargets = 9;
    /// The first hundred levels shipped before levels were checked for look-alikes; they stay exactly as they
    /// are, so a look-alike pair among them is reported, not refused.
    static constexpr int FixedLevels = 100;
};

}  // namespace levelgen
