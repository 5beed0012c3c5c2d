#pragma once

namespace brenlow {

/// Which side of a point a speech bubble opens to.
enum class BonusSceneDialogPosType { Left = 0, Right = 1, Center = 2 };

}  // namespace brenlow
