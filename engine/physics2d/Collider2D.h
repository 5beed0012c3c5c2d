#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// Maps world points into a collider's local plane: the 2D part of its object's local-to-world matrix.
/// Colliders lie in their object's local xy plane; world points are projected along the world z axis.
struct ColliderFrame {
    /// Local x and y axes as seen in the world (columns of the 2D linear part).
    Vector2 axisX{1, 0}, axisY{0, 1};
    /// World position of the local origin.
    Vector2 origin{0, 0};
    /// Inverse of the linear part (rows), valid only when `invertible`.
    Vector2 invRow0{1, 0}, invRow1{0, 1};
    /// False when the scale collapses an axis: nothing is inside then.
    bool invertible = true;
    /// Local point (in the object's units, before the collider offset) for a world point.
    Vector2 ToLocal(Vector2 world) const {
        const Vector2 d = world - origin;
        return {glm::dot(invRow0, d), glm::dot(invRow1, d)};
    }
};

/// How a straight world segment meets a shape, in fractions of its length from its start (0) to its end (1).
struct SegmentSpan {
    /// Where the segment first lies inside the shape; -1 when no point of it does.
    float enter = -1;
    /// Where it first lies outside the shape; -1 when every point of it is inside.
    float leave = -1;
    /// True when some point of the segment is inside.
    bool Enters() const { return enter >= 0; }
    /// True when some point of the segment is outside.
    bool Leaves() const { return leave >= 0; }
};

/// Base of the 2D colliders: an offset in the object's local units and point containment in the world.
/// Containment is pure geometry: it answers for disabled colliders too; Physics2D queries skip them.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    /// Centre offset of the shape in the object's local units.
    Vector2 offset{0, 0};

    /// True when the world point lies inside the shape (edges count as inside for circles and boxes;
    /// a point exactly on a polygon edge may fall either way). Works under any translation, rotation
    /// and scale of the object and its parents.
    bool OverlapPoint(Vector2 worldPoint) const;
    /// True when the point, given in the object's local units (offset not yet applied), is inside.
    virtual bool ContainsLocal(Vector2 localPoint) const = 0;
    /// Where the world segment from `a` to `b` first enters and first leaves the shape, for every point
    /// of it rather than samples: a segment that crosses a sliver of the shape enters it, one that jumps
    /// across a gap leaves it. Its two ends are judged as OverlapPoint judges them.
    SegmentSpan TraceSegment(Vector2 a, Vector2 b) const;

    /// The world mapping of this collider's object, from its transform.
    ColliderFrame Frame() const;
    /// Every enabled collider on an active object, in the order they became enabled.
    static const std::vector<Collider2D*>& ActiveColliders();

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;

    /// World-space test given the frame; the default maps into local space and calls ContainsLocal.
    virtual bool ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const;
    /// Appends the fractions t in [0, 1] at which the world segment a→b may cross the shape's boundary;
    /// the default maps the segment into local space (fractions keep under the mapping) and asks
    /// AppendLocalCrossings. A crossing listed twice or a touch that does not cross is harmless:
    /// TraceSegment judges each piece between two listed fractions by its middle point.
    virtual void AppendCrossings(const ColliderFrame& frame, Vector2 a, Vector2 b, std::vector<float>& out) const;
    /// The same for a segment in the object's local units (offset not yet applied).
    virtual void AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const = 0;

private:
    void Unlist();
    std::size_t mActiveIndex = SIZE_MAX;
};

}  // namespace engine
