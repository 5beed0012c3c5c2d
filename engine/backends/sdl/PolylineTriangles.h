#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct DrawCommand;

/// The triangles of a polyline as SDL draws them: a feathered quad per segment (neighbouring segments
/// share a mitred edge at gentle turns), a round wedge on the outside of each sharp turn and round caps,
/// with points that only continue a straight run merged into one segment. Lines whose colour changes
/// along them are drawn this way, whole, every frame; lines of one colour go to a PolylineLayer.
class PolylineTriangles {
public:
    /// Replaces `vertices` and `indices` with the triangles of `line` (draw pixels, moved by `offset`);
    /// `segmentPoints` is scratch.
    static void Build(const DrawCommand& line, Vector2 offset, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                      std::vector<std::size_t>& segmentPoints);
};

}  // namespace engine
