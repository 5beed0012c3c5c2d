/*
 * Turns a scene's stroke events into marks and sounds. Attach connects three handlers: a stroke
 * start clears the old marks, a touch places a check mark, and a wrong try reads its details back
 * from the scene and shows the line, cross and rings. The rings live in a list that grows on
 * demand and is reused from its first entry on each wrong try.
 */
#include "game/StrokeResultFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/CheckMarksPool.h"
#include "game/DrawLineMouseDrag.h"
#include "game/FeedbackMark.h"
#include "game/GameItem.h"
#include "game/IGameSceneManager.h"
#include "ui/SoundsController.h"

namespace brenlow::game {

using ui::SoundsController;

// The old connections go first, so attaching the same scene twice does not handle its events
// twice. Clearing comes before the null test because Detach relies on it to remove the marks.
void StrokeResultFeedback::Attach(IGameSceneManager* scene) {
    mStartConnection.Disconnect();
    mTouchConnection.Disconnect();
    mWrongConnection.Disconnect();
    mScene = nullptr;
    Clear();
    if (!scene) return;
    // The scene is a component; it is followed by reference so a scene gone first is never touched.
    mScene = dynamic_cast<engine::Component*>(scene);
    mStartConnection = scene->OnStartDrawEvent().Connect(this, &StrokeResultFeedback::onStartDraw);
    mTouchConnection = scene->OnTargetTouchedEvent().Connect(this, &StrokeResultFeedback::onTargetTouched);
    mWrongConnection = scene->OnWrongTryEvent().Connect(this, &StrokeResultFeedback::onWrongTry);
}

void StrokeResultFeedback::OnDestroy() {
    mStartConnection.Disconnect();
    mTouchConnection.Disconnect();
    mWrongConnection.Disconnect();
}

void StrokeResultFeedback::Clear() {
    if (CheckMarksPool* pool = checkMarks.Get()) pool->ResetAll();
    if (FeedbackMark* mark = exitMark.Get()) mark->GetGameObject()->SetActive(false);
    // Rings are only deactivated and stay in the list for the next wrong try.
    for (const engine::Ref<FeedbackMark>& p : mPulses)
        if (FeedbackMark* mark = p.Get()) mark->GetGameObject()->SetActive(false);
}

void StrokeResultFeedback::onStartDraw() { Clear(); }

void StrokeResultFeedback::onTargetTouched(GameItem* target) {
    if (!target) return;
    if (CheckMarksPool* pool = checkMarks.Get()) pool->ActivateCheckMark(target->GetTransform()->Position());
    SoundsController::PlaySound(SoundsController::SoundTypes::Pop);
}

void StrokeResultFeedback::onWrongTry() {
    // The event carries no data, so the scene is needed for the details; if it is gone, nothing is
    // shown or played.
    auto* scene = dynamic_cast<IGameSceneManager*>(mScene.Get());
    if (!scene) return;
    const WrongTryInfo& wrong = scene->LastWrongTry();
    if (DrawLineMouseDrag* l = line.Get()) l->ShowWrong(errorColor, lineFadeSeconds);
    if (FeedbackMark* mark = exitMark.Get(); mark && wrong.leftRegion)
        mark->ShowAt({wrong.exitPoint.x, wrong.exitPoint.y, 0});
    // Counts only targets that still exist, so rings are used without gaps: for targets A, a
    // destroyed one and B, rings 0 and 1 are shown.
    std::size_t shown = 0;
    for (const engine::Ref<GameItem>& ref : wrong.missedTargets) {
        const GameItem* target = ref.Get();
        if (!target) continue;
        if (FeedbackMark* mark = pulse(shown++)) mark->ShowAt(target->GetTransform()->Position());
    }
    SoundsController::PlaySound(SoundsController::SoundTypes::Wrong);
}

// Makes copies under this object until the index exists. Returns null when there is no template or
// the copy has no FeedbackMark, so callers must test the result.
FeedbackMark* StrokeResultFeedback::pulse(std::size_t index) {
    while (mPulses.size() <= index) {
        const engine::GameObject* tmpl = missPulseTemplate.Get();
        engine::GameObject* copy = tmpl ? engine::Instantiate(tmpl, GetTransform()) : nullptr;
        FeedbackMark* mark = copy ? copy->GetComponent<FeedbackMark>() : nullptr;
        if (!mark) return nullptr;
        mPulses.emplace_back(mark);
    }
    return mPulses[index].Get();
}

}  // namespace brenlow::game
