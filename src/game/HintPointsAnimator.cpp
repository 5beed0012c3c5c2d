/*
 * Places copies of a template marker one by one from a routine and starts their twitching together
 * once the last is down. The list of created markers links the steps: placeOne fills it, the
 * routine walks it at the end, and ClearAll empties it.
 */
#include "game/HintPointsAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/routines/WaitSeconds.h"
#include "game/HintPoint.h"

namespace brenlow::game {

void HintPointsAnimator::ShowHint(const std::vector<engine::Vector3>& points) {
    ClearAll();
    // Checked after ClearAll, so the earlier hint disappears even when no new one can be shown.
    if (!m_PointTemplateGO.Get()) {
        engine::Log::Error("[HintPointsAnimator::ShowHint] no marker template; the hint shows nothing");
        return;
    }
    mPlacing = StartRoutine(placePoints(points));
}

void HintPointsAnimator::ClearAll() {
    // Stopped before the markers are destroyed, so a placement under way cannot add more
    // afterwards.
    StopAllRoutines();
    for (const engine::Ref<engine::GameObject>& point : mCreatedPoints)
        if (engine::GameObject* go = point.Get()) engine::Destroy(go);
    mCreatedPoints.clear();
}

std::vector<engine::GameObject*> HintPointsAnimator::CreatedPoints() const {
    std::vector<engine::GameObject*> out;
    for (const engine::Ref<engine::GameObject>& point : mCreatedPoints)
        if (engine::GameObject* go = point.Get(); go && !go->IsPendingDestroy()) out.push_back(go);
    return out;
}

// Takes the points by value: the routine outlives the call that starts it, and a reference could
// dangle after the first wait.
engine::Routine HintPointsAnimator::placePoints(std::vector<engine::Vector3> points) {
    if (points.empty()) co_return;
    // The whole placement takes about 0.8 s, whatever the number of points.
    const double step = 0.8 / static_cast<double>(points.size());
    // Four points give a step of 0.2 s, with markers at 0, 0.2, 0.4 and 0.6 s; no wait follows the
    // last.
    for (std::size_t i = 0; i < points.size(); ++i) {
        placeOne(points[i]);
        if (i + 1 < points.size()) co_await engine::WaitSeconds(step);
    }
    for (const engine::Ref<engine::GameObject>& point : mCreatedPoints) {
        engine::GameObject* go = point.Get();
        if (!go || go->IsPendingDestroy()) continue;
        if (HintPoint* marker = go->GetComponent<HintPoint>()) marker->StartIdleAnim();
    }
}

void HintPointsAnimator::placeOne(const engine::Vector3& point) {
    engine::GameObject* templ = m_PointTemplateGO.Get();
    if (!templ) return;
    engine::GameObject* go = engine::Instantiate(templ, GetTransform());
    const float scale = templ->GetTransform()->LocalScale().x;
    go->GetTransform()->SetLocalScale({scale, scale, scale});
    go->GetTransform()->SetPosition({point.x, point.y, 1});
    mCreatedPoints.emplace_back(go);
    // Activated last, because enabling starts the pop-in and the marker should already be in
    // place.
    go->SetActive(true);
}

}  // namespace brenlow::game
