#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Never destroyed: colliders of objects torn down during static destruction still unlist themselves.
std::vector<Collider2D*>& ActiveList() {
    static auto* list = new std::vector<Collider2D*>();
    return *list;
}

// The crossings of the segment being traced; kept between calls so tracing allocates only while the
// most crossings seen so far grows.
thread_local std::vector<float> tCrossings;

}  // namespace

Collider2D::~Collider2D() { Unlist(); }

ColliderFrame Collider2D::Frame() const {
    ColliderFrame f;
    const Transform* t = GetTransform();
    if (!t) return f;
    const Matrix4& m = t->LocalToWorld();  // column-major: m[column][row]
    f.axisX = {m[0][0], m[0][1]};
    f.axisY = {m[1][0], m[1][1]};
    f.origin = {m[3][0], m[3][1]};
    const float det = f.axisX.x * f.axisY.y - f.axisY.x * f.axisX.y;
    // A collapsed axis (scale 0) leaves no area; treat it as containing nothing rather than dividing by zero.
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) {
        f.invertible = false;
        return f;
    }
    const float inv = 1.0f / det;
    f.invRow0 = {f.axisY.y * inv, -f.axisY.x * inv};
    f.invRow1 = {-f.axisX.y * inv, f.axisX.x * inv};
    return f;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const { return ContainsWorld(Frame(), worldPoint); }

bool Collider2D::ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const {
    if (!frame.invertible) return false;
    return ContainsLocal(frame.ToLocal(worldPoint));
}

void Collider2D::AppendCrossings(const ColliderFrame& frame, Vector2 a, Vector2 b, std::vector<float>& out) const {
    if (!frame.invertible) return;
    AppendLocalCrossings(frame.ToLocal(a), frame.ToLocal(b), out);
}

SegmentSpan Collider2D::TraceSegment(Vector2 a, Vector2 b) const {
    const ColliderFrame frame = Frame();
    SegmentSpan span;
    const auto note = [&span](bool inside, float t) {
        float& slot = inside ? span.enter : span.leave;
        if (slot < 0) slot = t;
    };
    note(ContainsWorld(frame, a), 0.0f);
    if (a == b) return span;
    // Between two neighbouring crossings the segment is wholly inside or wholly outside, so the middle
    // of each piece tells which; the first piece of each kind gives its fraction.
    std::vector<float>& ts = tCrossings;
    ts.clear();
    AppendCrossings(frame, a, b, ts);
    std::sort(ts.begin(), ts.end());
    float from = 0.0f;
    for (std::size_t i = 0; i <= ts.size() && !(span.Enters() && span.Leaves()); ++i) {
        const float to = i < ts.size() ? std::clamp(ts[i], 0.0f, 1.0f) : 1.0f;
        if (to > from) {
            const float mid = (from + to) * 0.5f;
            note(ContainsWorld(frame, a + (b - a) * mid), from);
            from = to;
        }
    }
    // The end is judged as a point too, so a segment never says less than its two ends would.
    note(ContainsWorld(frame, b), 1.0f);
    return span;
}

const std::vector<Collider2D*>& Collider2D::ActiveColliders() { return ActiveList(); }

void Collider2D::OnEnable() {
    if (mActiveIndex != SIZE_MAX) return;
    auto& list = ActiveList();
    mActiveIndex = list.size();
    list.push_back(this);
}

void Collider2D::OnDisable() { Unlist(); }

void Collider2D::Unlist() {
    if (mActiveIndex == SIZE_MAX) return;
    auto& list = ActiveList();
    // Keep the order of enabling (queries answer in a stable order), so shift the tail down.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(mActiveIndex));
    for (std::size_t i = mActiveIndex; i < list.size(); ++i) list[i]->mActiveIndex = i;
    mActiveIndex = SIZE_MAX;
}

}  // namespace engine
