#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace brenlow::ui {

/// The circular loading indicator: a ring of cells lit one by one, then put out one by one.
class CirclePreloader : public engine::Behaviour {
public:
    /// Fades the whole indicator.
    engine::Ref<engine::CanvasGroup> cg;
    /// The cells in the order they light up.
    std::vector<engine::Ref<engine::GameObject>> activeCells;

    /// Activates, fades in over 0.2 s and starts lighting the cells.
    void ShowAnimate();
    /// Stops the cells, fades out over 0.2 s from the current alpha, deactivates and calls back.
    void HideAnimate(std::function<void()> complete);
    /// Stops and deactivates at once.
    void HideImmediate();

protected:
    void OnDisable() override;
    void OnDestroy() override { mSeq.Kill(); }

private:
    engine::Routine cellsRoutine();
    void stopCells();

    engine::TweenRef mSeq;
    engine::RoutineHandle mCells;
};

}  // namespace brenlow::ui
