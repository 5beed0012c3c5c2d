#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The circular loading indicator: a ring of cells lit one by one, then put out one by one.
class CirclePreloader : public engine::Behaviour {
public:
    /// Fades the whole indicator.
    engine::Ref<engine::CanvasGroup> cg;
    /// The cells in the order they light up.
    std::vector<engine::Ref<engine::GameObject>> activeCells;

    /// Builds an inactive ring of `cells` dim cells with a lit copy over each, clockwise from the top,
    /// centred at `pos` on `parent` in a box of `size`, the cells `cellSize` wide on a circle of `radius`.
    static CirclePreloader* Build(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                  engine::Vector2 size, float radius, float cellSize, int cells);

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
