#include "ui/CirclePreloader.h"

#include "engine/core/GameObject.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

namespace {
constexpr float kFade = 0.2f;
constexpr double kCellStep = 0.1;
}  // namespace

void CirclePreloader::ShowAnimate() {
    GetGameObject()->SetActive(true);
    stopCells();
    mCells = StartRoutine(cellsRoutine());
}

engine::Routine CirclePreloader::cellsRoutine() {
    mSeq.Kill();
    mSeq = {};
    engine::CanvasGroup* group = cg.Get();
    if (group) group->SetAlpha(0);
    for (auto& cell : activeCells) {
        if (engine::GameObject* c = cell.Get()) c->SetActive(false);
    }
    if (group) {
        mSeq = UITweens::Fade(group, 1.0f, kFade).SetEase(engine::Ease::Linear);
        auto fading = [this] { return !mSeq.IsActive(); };
        co_await engine::WaitUntil(fading);
    }
    co_await engine::WaitSeconds(kCellStep);
    for (;;) {
        for (bool on : {true, false}) {
            for (std::size_t i = 0; i < activeCells.size(); ++i) {
                if (engine::GameObject* c = activeCells[i].Get()) c->SetActive(on);
                co_await engine::WaitSeconds(kCellStep);
            }
        }
        // No cells: still yield every step so the loop never spins within one frame.
        if (activeCells.empty()) co_await engine::WaitSeconds(kCellStep);
    }
}

void CirclePreloader::stopCells() {
    StopRoutine(mCells);
    mCells = {};
}

void CirclePreloader::HideAnimate(std::function<void()> complete) {
    stopCells();
    mSeq.Kill();
    mSeq = {};
    engine::CanvasGroup* group = cg.Get();
    if (!group) {
        GetGameObject()->SetActive(false);
        if (complete) complete();
        return;
    }
    mSeq = UITweens::Fade(group, 0.0f, kFade).SetEase(engine::Ease::Linear).OnComplete([this, complete = std::move(complete)] {
        mSeq = {};
        GetGameObject()->SetActive(false);
        if (complete) complete();
    });
}

void CirclePreloader::HideImmediate() {
    stopCells();
    mSeq.Kill();
    mSeq = {};
    GetGameObject()->SetActive(false);
}

void CirclePreloader::OnDisable() {
    stopCells();
    mSeq.Kill();
    mSeq = {};
}

}  // namespace brenlow::ui
