#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace brenlow::game {

/// Creates small check marks at world positions, a new copy of the template each time, and keeps them
/// until ResetAll.
class CheckMarksPool : public engine::Behaviour {
public:
    /// The template of a check mark (carries a CheckMark).
    engine::Ref<engine::GameObject> checkMarkTemplate;

    /// Creates one check mark under this object at a world position and plays it.
    void ActivateCheckMark(engine::Vector3 worldPos);
    /// Destroys every check mark created so far.
    void ResetAll();
    /// The check marks created so far, in creation order (destroyed ones read as null).
    const std::vector<engine::Ref<engine::GameObject>>& CheckMarks() const { return mCheckMarksList; }

private:
    std::vector<engine::Ref<engine::GameObject>> mCheckMarksList;
};

}  // namespace brenlow::game
