#pragma once

#include <vector>

#include "debug/CursorStates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectId.h"

namespace engine {
class RectTransform;
}

namespace brenlow::debug {

/// The drawn cursor of development builds, for screen recordings: it hides the system pointer (and
/// gives it back when it goes), follows the pointer on its canvas, and turns its parts to Down while
/// the primary button is held and back to Idle when it is released. It shows once the pointer has
/// moved or pressed for the first time.
class AnimatedCursor : public engine::Behaviour {
public:
    /// The parts found below it (inactive ones included) when it was created.
    std::size_t PartCount() const { return mAnimatedParts.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetParts(CursorStates state);

    engine::RectTransform* mRt = nullptr;
    std::vector<engine::ObjectId> mAnimatedParts;
    bool mSeenPointer = false;
};

}  // namespace brenlow::debug
