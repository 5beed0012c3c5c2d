/*
 * Builds a ring of paired dim and lit cells and animates it with one routine and one alpha tween.
 * ShowAnimate starts the routine, which fades the ring in and then toggles the lit cells until it
 * is stopped. Both hide calls and OnDisable stop the routine and kill the tween, so neither goes
 * on working on a hidden ring.
 */
#include "ui/CirclePreloader.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UILayout.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

namespace {
constexpr float kFade = 0.2f;
constexpr double kCellStep = 0.1;
}  // namespace

CirclePreloader* CirclePreloader::Build(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                        engine::Vector2 size, float radius, float cellSize, int cells) {
    using L = UILayout;
    using engine::GameObject;
    GameObject* ring = L::Centered(parent, name, pos, size);
    auto* group = ring->AddComponent<engine::CanvasGroup>();
    auto* circle = ring->AddComponent<CirclePreloader>();
    circle->cg = group;
    // All the dim cells are made first and the lit ones after, so the lit copies lie on top. Only
    // the lit ones are toggled later.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < cells; ++i) {
            // Clockwise from the top, as a clock's hand moves.
            const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / cells;
            // With 12 cells, cell 0 is at 90 degrees, (0, radius), and cell 3 at 0 degrees,
            // (radius, 0), a quarter turn clockwise.
            const engine::Vector2 at{float(radius * std::cos(angle)), float(radius * std::sin(angle))};
            GameObject* cell = L::Centered(ring->GetTransform(), (pass == 0 ? "Cell" : "Lit") + std::to_string(i), at,
                                           {cellSize, cellSize});
            L::Picture(cell, pass == 0 ? "preloader_cell_dim" : "preloader_cell");
            if (pass == 1) circle->activeCells.emplace_back(cell);
        }
    }
    ring->SetActive(false);
    return circle;
}

void CirclePreloader::ShowAnimate() {
    GetGameObject()->SetActive(true);
    // Ends an earlier run first, or two routines would switch the same cells.
    stopCells();
    mCells = StartRoutine(cellsRoutine());
}

engine::Routine CirclePreloader::cellsRoutine() {
    // A hide fade may still be running, and it would pull the alpha against the fade-in.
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
        // One pass lights the cells in order and the next puts them out in the same order: 12
        // cells take 2.4 seconds for a full cycle.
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
    // With no group there is nothing to fade, so the ring goes off and the callback runs at once.
    if (!group) {
        GetGameObject()->SetActive(false);
        if (complete) complete();
        return;
    }
    mSeq = UITweens::Fade(group, 0.0f, kFade).SetEase(engine::Ease::Linear).OnComplete([this, complete = std::move(complete)] {
        // Cleared before the ring is deactivated, because that leads to OnDisable, which would
        // otherwise kill the tween that is just completing.
        mSeq = {};
        GetGameObject()->SetActive(false);
        // Runs last, so a callback that shows the ring again is not undone by the deactivation.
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
