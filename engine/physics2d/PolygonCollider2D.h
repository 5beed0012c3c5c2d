#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A shape made of closed paths in the object's local units, shifted by `offset`. A point is inside
/// when it lies inside an odd number of paths (even-odd), so a path within another cuts a hole.
///
/// Setting the paths prepares each path once: its bounding box and its non-horizontal edges sorted
/// into horizontal bands, so a containment test only looks at the few edges of the point's band, and
/// a traced segment only at the edges of the bands its height spans.
class PolygonCollider2D : public Collider2D {
public:
    /// A list of closed paths (the last point joins the first).
    using PathList = std::vector<std::vector<Vector2>>;

    /// The paths as set.
    const PathList& Paths() const { return mPaths; }
    /// A copy of the paths (for the component registry).
    PathList PathsValue() const { return mPaths; }
    /// Replaces every path and prepares them for testing. Paths with fewer than 3 points enclose nothing.
    void SetPaths(PathList paths);
    /// Replaces or appends (index == PathCount()) one path; other indices are ignored with an error line.
    void SetPath(int index, std::vector<Vector2> points);
    /// Number of paths.
    int PathCount() const { return static_cast<int>(mPaths.size()); }
    /// Bounding box of one path in local units (before the offset); empty rect for a bad index.
    Rect PathBounds(int index) const;

    /// Local containment by the even-odd rule.
    bool ContainsLocal(Vector2 localPoint) const override;

protected:
    /// Looks only at the bands the segment's height spans, and at the horizontal edges.
    void AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const override;

private:
    // One edge, kept only when it is not horizontal: it counts for y in [yMin, yMax) and crosses the
    // ray towards +x when x < x0 + (y - y0) * slope.
    struct Edge {
        float yMin, yMax, y0, x0, slope;
    };
    // A horizontal edge: containment never needs it, but a segment can cross the boundary there.
    struct FlatEdge {
        float y, xMin, xMax;
    };
    struct PreparedPath {
        Rect bounds;
        float bandHeightInv = 0;
        int bandCount = 0;
        std::uint32_t bandBegin = 0;  // into mBandStarts (bandCount + 1 entries)
        std::uint32_t flatBegin = 0, flatEnd = 0;  // into mFlatEdges
    };
    void Prepare();

    PathList mPaths;
    std::vector<PreparedPath> mPrepared;
    std::vector<std::uint32_t> mBandStarts;  // per path: bandCount + 1 offsets into mBandEdges
    std::vector<Edge> mBandEdges;            // the edges of each band, stored band after band
    std::vector<FlatEdge> mFlatEdges;        // the horizontal edges, path after path
};

}  // namespace engine
