#pragma once

#include <string>
#include <vector>

#include "content/levelgen/Polygon.h"

namespace levelgen {

/// The silhouette pictures: simple things built from circles, ellipses, rectangles and strokes in a
/// 512 x 512 box (y up), before they are fitted to the picture box.
class SilhouetteShapes {
public:
    /// The subjects of the first hundred levels, in the order they first appear.
    static const std::vector<std::string>& FirstSubjects();
    /// The subjects added for the later catalogue.
    static const std::vector<std::string>& LaterSubjects();
    /// The outline of a subject; the empty region for an unknown subject.
    static Polygon Draw(const std::string& subject);
};

}  // namespace levelgen
