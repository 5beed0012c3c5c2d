#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::BuildDrawCommands(const Camera& camera, const Matrix4& worldToDraw, DrawList& out) const {
    if (positions.empty() || (startColor.a <= 0 && endColor.a <= 0)) return;
    if (startWidth <= 0 && endWidth <= 0) return;
    const Matrix4 m = useWorldSpace ? worldToDraw : worldToDraw * GetTransform()->LocalToWorld();
    const float ppu = camera.PixelsPerWorldUnit();
    DrawCommand& c = out.emplace_back();
    c.kind = DrawCommand::Kind::Polyline;
    c.color = startColor;
    const std::size_t n = positions.size();
    c.points.resize(n);
    c.widths.resize(n);
    c.colors.resize(n);
    std::vector<float>& along = c.widths;  // cumulative length first, widths after
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector4 p = m * Vector4(positions[i], 1);
        c.points[i] = {p.x, p.y};
        if (i > 0) total += glm::length(c.points[i] - c.points[i - 1]);
        along[i] = total;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = total > 0 ? along[i] / total : (n > 1 ? float(i) / float(n - 1) : 0.0f);
        c.widths[i] = Lerp(startWidth, endWidth, t) * ppu;
        c.colors[i] = Color::Lerp(startColor, endColor, t);
    }
}

}  // namespace engine
