/*
 * Runs a level scene from set-up to solved picture. InitForGame connects the drawing area and
 * starts a routine that fits the camera, sorts the layer items into targets, region and hint
 * points, and only then opens input. Each pointer report goes through CheckDraw, which collects
 * touched targets and the first exit from the region; the release hands that state to endStroke,
 * which judges it. The stroke state is shared by these steps, so it is cleared only after the
 * verdict is recorded. A wrong stroke leaves input on for another try, while a solving one closes
 * it.
 */
#include "game/GameSceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/routines/WaitFrame.h"
#include "engine/ui/PointerEventData.h"
#include "game/GameItem.h"
#include "game/TargetNameRule.h"
#include "localization/VexTools.h"
#include "ui/PointerDownElement.h"

namespace brenlow::game {

engine::Ref<engine::Camera> GameSceneManager::GameCamera;

// Strict comparison keeps the earliest entry among equals: with counts 2, 3, 3 the second entry
// wins. An empty list leaves the pointer null and gives -1.
int GameSceneManager::TopWrongColliderID() const {
    const TopWrongColliderTries* top = nullptr;
    for (const TopWrongColliderTries& t : mTopWrongColliderNames) {
        if (!top || t.Count > top->Count) top = &t;
    }
    return top ? top->ItemID : -1;
}

float GameSceneManager::CameraOrtoSize() const {
    const engine::Camera* cam = gameCamera.Get();
    return cam ? cam->orthographicSize : 0.0f;
}

GameItem* GameSceneManager::MainColliderItem() const { return mMainColliderItem.Get(); }

// Destroyed items are skipped, so the result can be shorter than the stored list and its positions
// need not match the indexes kept in mCheckedCollliders.
std::vector<GameItem*> GameSceneManager::CollidersList() const {
    std::vector<GameItem*> out;
    for (const Target& t : mCollidersList) {
        if (GameItem* item = t.item.Get()) out.push_back(item);
    }
    return out;
}

std::vector<GameItem*> GameSceneManager::CheckedColliders() const {
    std::vector<GameItem*> out;
    // These indexes hold because the target list is not reordered or shortened during play; set-up
    // and OnDestroy clear both lists together.
    for (std::size_t i : mCheckedCollliders) {
        if (GameItem* item = mCollidersList[i].item.Get()) out.push_back(item);
    }
    return out;
}

void GameSceneManager::InitForGame(engine::Camera* cam, ui::PointerDownElement* inputHandler) {
    // Old connections go first, so a repeated set-up does not deliver each pointer report twice.
    unsubscribeInput();
    mInputHandler = inputHandler;
    if (inputHandler) {
        mDownConnection = inputHandler->OnDownEvent.Connect(this, &GameSceneManager::OnInputDown);
        mDragConnection = inputHandler->OnDragEvent.Connect(this, &GameSceneManager::OnInputDrag);
        mUpConnection = inputHandler->OnUpEvent.Connect(this, &GameSceneManager::OnInputUp);
    } else {
        engine::Log::Error("[GameSceneManager::InitForGame] no drawing area given; strokes cannot start");
    }
    mWasOut = false;
    // Input stays closed until the routine has filled the lists; a stroke judged before that would
    // meet no targets and no region.
    mCanInput = false;
    setAreaInteractable(false);
    gameCamera = cam;
    GameCamera = cam;
    StartRoutine(setupRoutine());
}

// Input is opened as the last step, after the targets, region and hint points are in place. The
// layers are switched before the one-frame wait, and the items are read after it.
engine::Routine GameSceneManager::setupRoutine() {
    fitCamera();
    if (engine::GameObject* anim = AnimationLayerGO.Get()) anim->SetActive(false);
    if (engine::GameObject* game = GameLayerGO.Get()) game->SetActive(true);

    co_await engine::WaitFrame();

    // A repeated set-up starts the lists over rather than doubling them.
    mCollidersList.clear();
    mCheckedCollliders.clear();
    mHintPointsList.clear();
    mMainColliderItem = nullptr;
    mMainCollider = nullptr;
    // Looked up after the wait, because a raw pointer taken before a suspension could outlive its
    // camera.
    engine::Camera* cam = gameCamera.Get();
    std::vector<GameItem*> hints;
    for (const engine::Ref<engine::GameObject>& ref : gameLayerItems) {
        engine::GameObject* go = ref.Get();
        GameItem* item = go ? go->GetComponent<GameItem>() : nullptr;
        if (!item) {
            engine::Log::Warning("[GameSceneManager::InitForGame] a game layer item is missing or has no GameItem");
            continue;
        }
        item->Init(cam);
        switch (item->CurType()) {
            case ItemTypes::MainCollider:
                // If several items are of this type, the last one in the layer list becomes the
                // region.
                mMainColliderItem = item;
                mMainCollider = item->ItemCollider();
                break;
            case ItemTypes::GameCollider: {
                Target t;
                t.item = item;
                t.collider = item->ItemCollider();
                const std::string& name = go->Name();
                // A name such as circle_id3 gives 3. Names without a number share one id, so their
                // misses add up in a single entry.
                if (std::optional<int> id = TargetNameRule::Parse(name)) {
                    t.id = *id;
                } else {
                    t.id = TargetNameRule::kUnnamedTargetId;
                    engine::Log::Warning("[GameSceneManager::InitForGame] target \"" + name +
                                         "\" has no number in its name (like circle_id3); its misses count under id -1");
                }
                if (!t.collider) {
                    engine::Log::Warning("[GameSceneManager::InitForGame] target \"" + name +
                                         "\" has no collider; no stroke can touch it");
                }
                // A target without a collider is listed too, so it counts among the targets a
                // stroke has to touch.
                mCollidersList.push_back(t);
                break;
            }
            case ItemTypes::HintPoint:
                hints.push_back(item);
                break;
            case ItemTypes::Game:
            case ItemTypes::Animation:
                break;
        }
    }
    if (!mMainCollider) {
        engine::Log::Error("[GameSceneManager::InitForGame] scene \"" + GetGameObject()->Name() +
                           "\" has no allowed region with a collider; every stroke leaves it");
    }
    mEntered.reserve(mCollidersList.size());
    mLastWrongTry.missedTargets.reserve(mCollidersList.size());
    // Items with equal ids keep their layer order: ids 2, 1, 2 become 1, then the first 2, then
    // the second.
    std::stable_sort(hints.begin(), hints.end(),
                     [](const GameItem* a, const GameItem* b) { return a->HintPointId() < b->HintPointId(); });
    mHintPointsList.reserve(hints.size());
    // Positions are copied here, so a hint item that moves later does not change the hint.
    for (const GameItem* h : hints) mHintPointsList.push_back(h->GetTransform()->Position());

    for (const engine::Ref<engine::GameObject>& ref : animationLayerItems) {
        engine::GameObject* go = ref.Get();
        if (GameItem* item = go ? go->GetComponent<GameItem>() : nullptr) item->Init(cam);
    }
    mCanInput = true;
    setAreaInteractable(true);
}

void GameSceneManager::fitCamera() {
    engine::Camera* cam = gameCamera.Get();
    if (!cam) {
        engine::Log::Error("[GameSceneManager::InitForGame] no game camera given; the scene is not fitted");
        return;
    }
    const vextools::VexTools::GameSizeSettings s =
        vextools::VexTools::GetGameSizeSettingsBySceneWidth(static_cast<float>(SceneWidth));
    cam->orthographicSize = s.CamOrthoSize;
    cam->rect.width = s.CamRectWidth;
    engine::Transform* tr = cam->GetTransform();
    const engine::Vector3 p = tr->LocalPosition();
    // Centres the camera on the picture, (256, 256) for the default 512 by 512, and keeps its own
    // z so its depth in the scene does not change.
    tr->SetLocalPosition({SceneWidth * 0.5f, SceneHeight * 0.5f, p.z});
}

void GameSceneManager::SetCanInput(bool canInput) {
    // Set before the area is switched off below, so that the release the area then reports is
    // turned away by OnInputUp.
    mCanInput = canInput;
    // A stroke cut off by input going off is dropped, never judged: its release is no try, and what it
    // touched does not carry over to the next stroke.
    if (!canInput && mStateDown) {
        mStateDown = false;
        resetStroke();
    }
    setAreaInteractable(canInput);
}

void GameSceneManager::setAreaInteractable(bool on) {
    // The area ends a press in progress when it goes off, which reaches this scene with the stroke
    // already dropped.
    if (ui::PointerDownElement* area = mInputHandler.Get()) area->SetInteractable(on);
}

void GameSceneManager::OnInputDown(const engine::PointerEventData& pointer) {
    if (!mCanInput) return;
    // Starts from a clean slate, so that the first CheckDraw has no previous point and does not
    // join this press to the end of an earlier stroke.
    resetStroke();
    mStateDown = true;
    mStrokePointerId = pointer.pointerId;
    // Raised before the first point is checked, so listeners hear of the start before any touch of
    // the same stroke.
    mOnStartDrawEvent.Invoke();
    CheckDraw(pointer.position);
}

void GameSceneManager::OnInputDrag(const engine::PointerEventData& pointer) {
    if (mCanInput && ownsStroke(pointer)) CheckDraw(pointer.position);
}

void GameSceneManager::OnInputUp(const engine::PointerEventData& pointer) {
    // A release without a stroke of ours (the press came while input was off) is no try at all.
    if (!mCanInput || !ownsStroke(pointer)) return;
    // The point where the finger lifted is the stroke's last point.
    CheckDraw(pointer.position);
    // Cleared only after the last CheckDraw, which does nothing without a stroke in progress. The
    // touched flags and the exit stay for endStroke to judge.
    mStateDown = false;
    mOnEndDrawEvent.Invoke();
    endStroke();
}

// Keeps a second finger from adding points to the stroke or ending it: only the pointer whose
// press started it counts.
bool GameSceneManager::ownsStroke(const engine::PointerEventData& pointer) const {
    return mStateDown && pointer.pointerId == mStrokePointerId;
}

// Works in two passes: it first collects the untouched targets that the piece enters, then marks
// them in crossing order. Collecting first lets the events follow the line rather than the list.
// The region is checked last, and a stroke that has already left it still goes on collecting
// targets.
void GameSceneManager::CheckDraw(engine::Vector2 screen) {
    if (!mStateDown) return;
    const engine::Camera* cam = gameCamera.Get();
    if (!cam) return;
    const engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vector2 to{w.x, w.y};
    // The piece from the last checked point; the first report of a stroke is a piece of no length.
    const engine::Vector2 from = mHasLastPoint ? mLastPoint : to;
    mLastPoint = to;
    mHasLastPoint = true;

    mEntered.clear();
    for (std::size_t i = 0; i < mCollidersList.size(); ++i) {
        const Target& t = mCollidersList[i];
        if (t.touched) continue;
        const engine::Collider2D* c = t.collider.Get();
        if (!c) continue;
        const engine::SegmentSpan span = c->TraceSegment(from, to);
        if (span.Enters()) mEntered.emplace_back(span.enter, i);
    }
    // In the order the piece meets them; targets met at the same place keep the list's order.
    std::stable_sort(mEntered.begin(), mEntered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entered : mEntered) {
        Target& t = mCollidersList[entered.second];
        // A listener of an earlier touch may have taken this target away.
        const engine::Collider2D* c = t.collider.Get();
        if (!c) continue;
        // Marked and recorded before the event, so a listener that reads CheckedColliders already
        // finds this target there.
        t.touched = true;
        mCheckedCollliders.push_back(entered.second);
        engine::Log::Info("[GameSceneManager::CheckDraw] new colider founded on mouse pos: " + c->GetGameObject()->Name());
        mOnTargetTouchedEvent.Invoke(t.item.Get());
        // A listener may have ended the stroke (input off): nothing more of this piece counts then.
        if (!mStateDown) return;
    }
    // Skipped once the stroke is out, so the exit point remains the first one even if the line
    // returns and leaves again.
    if (!mWasOut) {
        const engine::Collider2D* region = mMainCollider.Get();
        // A negative value means the piece did not leave. Without a region the value is 0, so the
        // stroke is out at the start of its first piece.
        const float leave = region ? region->TraceSegment(from, to).leave : 0.0f;
        if (leave >= 0) {
            mWasOut = true;
            // Leave is a fraction of the piece: from (100, 100) to (200, 100) with 0.25 gives
            // (125, 100).
            mExitPoint = from + (to - from) * leave;
        }
    }
}

void GameSceneManager::endStroke() {
    // Comparing sizes is enough, since the touched flag lets each target into the checked list
    // once per stroke. Touching every target does not make up for leaving the region.
    const bool wrong = mWasOut || mCheckedCollliders.size() != mCollidersList.size();
    if (wrong) {
        ++mWrongTryCount;
        countMisses();
        // The record is filled before resetStroke, which clears the exit flag and the touched
        // marks it is built from.
        mLastWrongTry.leftRegion = mWasOut;
        mLastWrongTry.exitPoint = mWasOut ? mExitPoint : engine::Vector2{0, 0};
        mLastWrongTry.missedTargets.clear();
        for (const Target& t : mCollidersList)
            if (!t.touched) mLastWrongTry.missedTargets.push_back(t.item);
    } else {
        solved();
    }
    resetStroke();
    // Raised last, so a listener finds the scene ready for the next stroke.
    if (wrong) mOnWrongTryEvent.Invoke();
}

void GameSceneManager::resetStroke() {
    mCheckedCollliders.clear();
    for (Target& t : mCollidersList) t.touched = false;
    mWasOut = false;
    mHasLastPoint = false;
}

// Must run before resetStroke, while the marks still tell which targets were missed. One stroke
// adds one per missed target, so two missed targets that share an id raise the same entry by 2.
void GameSceneManager::countMisses() {
    for (const Target& t : mCollidersList) {
        if (t.touched) continue;
        auto it = std::find_if(mTopWrongColliderNames.begin(), mTopWrongColliderNames.end(),
                               [&t](const TopWrongColliderTries& e) { return e.ItemID == t.id; });
        if (it == mTopWrongColliderNames.end()) {
            mTopWrongColliderNames.push_back({t.id, 0});
            // Found again because push_back may move the storage and invalidate the old iterator.
            // The entry starts at 0 and the increment below makes it 1.
            it = mTopWrongColliderNames.end() - 1;
        }
        ++it->Count;
    }
}

// Input is closed and the layers are swapped before the event, so a listener finds the solved
// picture showing. Input then stays off until SetCanInput or another set-up turns it on.
void GameSceneManager::solved() {
    mCanInput = false;
    setAreaInteractable(false);
    if (engine::GameObject* game = GameLayerGO.Get()) game->SetActive(false);
    if (engine::GameObject* anim = AnimationLayerGO.Get()) anim->SetActive(true);
    mOnLevelCompleteEvent.Invoke();
}

void GameSceneManager::DestroyScene() { engine::Destroy(GetGameObject()); }

void GameSceneManager::unsubscribeInput() {
    mDownConnection.Disconnect();
    mDragConnection.Disconnect();
    mUpConnection.Disconnect();
    mInputHandler = nullptr;
}

// Connections are cut first, so no pointer report can reach the emptied lists. The miss counts and
// the wrong-try count are left as they are.
void GameSceneManager::OnDestroy() {
    unsubscribeInput();
    mCollidersList.clear();
    mCheckedCollliders.clear();
    mHintPointsList.clear();
    mMainColliderItem = nullptr;
    mMainCollider = nullptr;
    mLastWrongTry = {};
    mCanInput = false;
}

}  // namespace brenlow::game
