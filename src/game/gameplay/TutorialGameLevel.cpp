/*
 * Runs the pointing hand and the caption of a tutorial level. StartTutorForLevel clears what the
 * last level left, stores the route, shows the caption where due, creates the hand and starts its
 * endless sequence. StopAnim and StartAnim then pause and restart the hand as often as needed,
 * until EndTutorial destroys it. The started flag gates both, so late calls after the end do
 * nothing visible.
 */
#include "game/gameplay/TutorialGameLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/TutorialGameUI.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LevelSettings.h"
#include "localization/LocalizationManager.h"
#include "ui/UIStyle.h"

namespace brenlow::game::gameplay {

namespace {

engine::TweenRef FadeSprite(engine::SpriteRenderer* sr, float alpha, float seconds) {
    return engine::Tweens::ToAlpha([sr] { return sr->color; }, [sr](engine::Color c) { sr->color = c; }, alpha, seconds)
        .SetLink(sr->Id())
        .SetEase(engine::Ease::Linear);
}

// The caption takes the hint prompt's place, which tutorial levels below this leave free.
constexpr int kPromptFreeBelowLevel = 10;

// A tutorial level opens a run of tutorial levels when the level before it is none (or there is none).
bool OpensTutorialRun(int level) {
    if (level <= 1) return true;
    std::shared_ptr<const LevelDiff> previous = LevelSettings::LookupLevel(level - 1);
    // If level 2 is plain and levels 3 and 4 are tutorials, level 3 opens the run and level 4 does
    // not.
    return !previous || !previous->GetTutorLevel();
}

}  // namespace

engine::GameObject* TutorialGameLevel::HandGO() const {
    engine::GameObject* go = mHandGO.Get();
    // A hand already marked for destruction counts as absent, so it is never animated or shown
    // again while it waits to be removed.
    return go && !go->IsPendingDestroy() ? go : nullptr;
}

float TutorialGameLevel::LoopSeconds() const {
    const std::size_t n = mPositions.size();
    // Also keeps n - 1 below from wrapping around, as n is unsigned.
    if (n == 0) return 0;
    // Must match the sequence built in StartAnim. Four points with a duration of 1 give 0.3 + 3 *
    // 0.25 + 1 = 2.05 s; a single point gives 1.3 s, the two fades alone.
    return 0.3f + static_cast<float>(n - 1) * (duration / static_cast<float>(n)) + 1.0f;
}

void TutorialGameLevel::StartTutorForLevel(const std::vector<engine::Vector3>& positions) {
    // A tutorial left running by a level that ended without EndTutorial is ended first.
    EndTutorial();
    mPositions = positions;
    const int level = GlobalGameData::Level();
    // Comes before the checks on points and picture, so the caption appears even on a level that
    // ends up without a hand.
    if (level < kPromptFreeBelowLevel && OpensTutorialRun(level)) ShowCaption();
    if (mPositions.empty()) {
        engine::Log::Warning("[TutorialGameLevel] level " + std::to_string(GlobalGameData::Level()) +
                             " is a tutorial level without hint points; it shows no hand");
        return;
    }
    if (!createHand()) return;
    // Set before StartAnim, which returns early without it, and only once a hand exists.
    mTutorIsStarted = true;
    StartAnim();
}

void TutorialGameLevel::ShowCaption() {
    TutorialGameUI* ui = tutorUI.Get();
    if (!ui || captionKey.empty()) return;
    ui->ShowCaption(localization::LocalizationManager::GetLoca(captionKey));
    mCaptionShown = true;
}

engine::GameObject* TutorialGameLevel::createHand() {
    if (!engine::Resources::ResolvePath("ui/" + handPicture, {".svg", ".png"})) {
        engine::Log::Error("[TutorialGameLevel] the hand picture ui/" + handPicture + " is missing; the level shows no hand");
        return nullptr;
    }
    std::shared_ptr<engine::Sprite> picture = ui::UIStyle::Picture(handPicture);
    if (!picture) return nullptr;  // the loader said why

    engine::GameObject* hand = engine::GameObject::Create(HandName, GetTransform());
    hand->GetTransform()->SetLocalScale({1, 1, 1});
    auto* sr = hand->AddComponent<engine::SpriteRenderer>();
    sr->sprite = picture;
    sr->pivot = handPivot;
    sr->sortingOrder = handSortingOrder;
    sr->color = {1, 1, 1, 0};
    // The picture's own pixel height serves only when no camera is found.
    float height = static_cast<float>(picture->Height());
    // The orthographic size is half the view height, hence the factor 2: a size of 5 and a
    // fraction of 0.085 give a hand 0.85 units high.
    if (engine::Camera* cam = TutorialGameUI::FindCamera(GameCameraTag, "TutorialGameLevel")) height = handViewHeight * 2.0f * cam->orthographicSize;
    const float aspect = picture->Height() > 0 ? static_cast<float>(picture->Width()) / static_cast<float>(picture->Height()) : 1.0f;
    sr->size = {height * aspect, height};
    mHandGO = hand;
    return hand;
}

void TutorialGameLevel::StartAnim() {
    Kill();
    if (!mTutorIsStarted) return;
    engine::GameObject* hand = HandGO();
    if (!hand || mPositions.empty()) return;
    hand->SetActive(true);
    engine::SpriteRenderer* sr = hand->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!sr) return;
    // A loop killed midway leaves the hand partly visible, so the alpha is reset for the fade-in
    // to start from nothing.
    sr->color.a = 0;
    engine::Transform* t = hand->GetTransform();
    t->SetPosition(mPositions[0]);

    const float step = duration / static_cast<float>(mPositions.size());
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(FadeSprite(sr, 1.0f, 0.3f));
    for (std::size_t i = 1; i < mPositions.size(); ++i)
        mSeq.Append(engine::Tweens::Move(t, mPositions[i], step).SetEase(engine::Ease::Linear));
    mSeq.Append(FadeSprite(sr, 0.0f, 1.0f));
    // Each loop starts over: the hand jumps back to the first point and fades in again.
    mSeq.SetLoops(-1, engine::LoopType::Restart).SetLink(hand->Id());
}

void TutorialGameLevel::StopAnim() {
    // The started flag stays set here, which is what lets StartAnim bring the hand back.
    if (!mTutorIsStarted) return;
    Kill();
    if (engine::GameObject* hand = HandGO()) hand->SetActive(false);
}

void TutorialGameLevel::EndTutorial() {
    Kill();
    mTutorIsStarted = false;
    destroyHand();
    // Hides only a caption that this object has shown, so ending a level without one leaves the
    // overlay alone.
    if (mCaptionShown) {
        mCaptionShown = false;
        if (TutorialGameUI* ui = tutorUI.Get()) ui->HideCaption();
    }
}

void TutorialGameLevel::Kill() {
    mSeq.Kill();
    mSeq = {};
}

void TutorialGameLevel::destroyHand() {
    if (engine::GameObject* hand = mHandGO.Get()) engine::Destroy(hand);
    mHandGO = nullptr;
}

void TutorialGameLevel::OnDestroy() {
    Kill();
    destroyHand();
}

}  // namespace brenlow::game::gameplay
