/*
 * Flies copies of template pictures, or objects given by the caller, across the canvas to a
 * target. Throw and ThrowToHintButton feed burst, which lays all copies of one throw on a single
 * sequence; ThrowStarLinear builds its own one-copy sequence; ThrowGO instead hands the object to
 * a FlyingObject component. The emitter's own sequences are kept in mThrows while they run, so
 * OnDestroy can stop them. Build fills the templates before waking the root, and Awake then sets
 * the container and the shared instance that ThrowToHintButton needs.
 */
#include "game/FlyingObjectsEmitter.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/FlyingObject.h"
#include "ui/UILayout.h"

namespace brenlow {

using engine::GameObject;
using L = ui::UILayout;

namespace {

constexpr float kDelayBetween = 0.1f;
constexpr float kScaleInSeconds = 0.25f;
constexpr float kPictureSize = 96;
// Hint bulbs fly into the button in this time and land a little smaller than they set off.
constexpr float kHintFlightSeconds = 0.9f;
constexpr float kHintLandingScale = 0.7f;

// The pictures of the templates, in ThrowObjectType order.
constexpr std::array<const char*, ThrowObjectTypeCount> kPictures = {
    "icons/star_filled",  "rewards/exp",    "rewards/coin_silver",   "rewards/coin_gold", "rewards/flash",
    "rewards/energy",     "rewards/karma_bad", "rewards/karma_neutral", "rewards/karma_good"};
// Object names, index for index with kPictures; a new enum value needs an entry at the same place
// in both.
constexpr std::array<const char*, ThrowObjectTypeCount> kNames = {
    "Star", "Exp", "MoneySilver", "MoneyGold", "Flash", "Energy", "KarmaBad", "KarmaNeutral", "KarmaGood"};

// The screen: the canvas's world space, in which every thrown copy flies.
bool OnScreen(engine::Vector3 p) {
    // Edges count as on screen; burst uses this to choose the side its curve bends to.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::Width()) &&
           p.y <= static_cast<float>(engine::Screen::Height());
}

// Templates are inactive themselves, not just under an inactive shelf, so a copy shows only once
// it is activated.
GameObject* Template(engine::Transform* parent, const std::string& name, const std::string& picture) {
    GameObject* go = L::Centered(parent, name, {0, 0}, {kPictureSize, kPictureSize});
    L::Picture(go, picture);
    go->SetActive(false);
    return go;
}

}  // namespace

FlyingObjectsEmitter* FlyingObjectsEmitter::Build(engine::Transform* canvas, const std::string& object) {
    GameObject* root = L::Stretch(canvas, object);
    // Asleep until everything below is in place, so what runs on activation finds a filled
    // emitter.
    root->SetActive(false);
    auto* emitter = root->AddComponent<FlyingObjectsEmitter>();
    // The templates sit apart, asleep; the copies fly in the root.
    GameObject* shelf = L::Stretch(root->GetTransform(), "Templates");
    shelf->SetActive(false);
    for (std::size_t i = 0; i < kPictures.size(); ++i) emitter->templates.emplace_back(Template(shelf->GetTransform(), kNames[i], kPictures[i]));
    emitter->hintTemplate = Template(shelf->GetTransform(), "HintBulb", "icons/hint_bulb");
    root->SetActive(true);
    return emitter;
}

void FlyingObjectsEmitter::Awake() {
    container = GetTransform();
    // A later emitter takes over the shared reference from an earlier one.
    sInstance = this;
}

void FlyingObjectsEmitter::OnDestroy() {
    // Stopped throws don't complete, so their onEndThrow callbacks don't run.
    for (engine::SequenceRef& seq : mThrows) seq.Kill();
    mThrows.clear();
    // Cleared only if it still points here, so an old emitter going away doesn't unset a newer
    // one.
    if (sInstance.Get() == this) sInstance = nullptr;
}

void FlyingObjectsEmitter::track(engine::SequenceRef seq) {
    // Finished throws leave the list, so it never grows past the throws under way.
    std::erase_if(mThrows, [](const engine::SequenceRef& s) { return !s.IsActive(); });
    mThrows.push_back(seq);
}

void FlyingObjectsEmitter::untrack(engine::SequenceRef seq) {
    // Called from a throw's own completion, when it may still count as active; matching by handle
    // removes it anyway, so Flying no longer counts it inside onEndThrow.
    std::erase_if(mThrows, [seq](const engine::SequenceRef& s) { return s == seq || !s.IsActive(); });
}

int FlyingObjectsEmitter::Flying() const {
    // Counts sequences, so a burst of five copies adds 1; flights started by ThrowGO are not in
    // the list.
    return static_cast<int>(std::count_if(mThrows.begin(), mThrows.end(), [](const engine::SequenceRef& s) { return s.IsActive(); }));
}

const GameObject* FlyingObjectsEmitter::templateOf(ThrowObjectType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(templates.size()) ? templates[static_cast<std::size_t>(i)].Get() : nullptr;
}

GameObject* FlyingObjectsEmitter::copyOf(const GameObject* original, engine::Vector2 at, bool active) {
    GameObject* go = engine::Instantiate(original, container.Get());
    if (!go) return nullptr;
    // burst passes false, so its copies wait unseen at the start until their turn; ThrowStarLinear
    // shows its copy at once.
    go->SetActive(active);
    engine::Transform* t = go->GetTransform();
    t->SetLocalScale({SCALE_MULTIPLIER, SCALE_MULTIPLIER, SCALE_MULTIPLIER});
    t->SetPosition({at.x, at.y, 0});
    return go;
}

void FlyingObjectsEmitter::ThrowGO(GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed,
                                   engine::Ease easeType, std::function<void()> onEndThrow) {
    ThrowGO(sourceGO, endPos, endScale, speed, easeType, false, std::move(onEndThrow));
}

void FlyingObjectsEmitter::ThrowGO(GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed,
                                   engine::Ease easeType, bool revertMiddlePoint, std::function<void()> onEndThrow) {
    // The shorter forms end up here, with a curve power of 1 and no spin.
    ThrowGO(sourceGO, endPos, endScale, speed, easeType, 1.0f, false, revertMiddlePoint, std::move(onEndThrow));
}

void FlyingObjectsEmitter::ThrowGO(GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed,
                                   engine::Ease easeType, float offsetPower, bool needRotate, bool revertMiddlePoint,
                                   std::function<void()> onEndThrow) {
    if (!sourceGO || sourceGO->IsPendingDestroy()) {
        // onEndThrow is not called here, unlike in the other throws, which run it even when they
        // have nothing to throw.
        engine::Log::Error("[FlyingObjectsEmitter::ThrowGO] no object to throw");
        return;
    }
    // An object still flying keeps its one flying component: the new flight replaces the old.
    FlyingObject* flight = sourceGO->GetComponent<FlyingObject>();
    if (!flight) flight = sourceGO->AddComponent<FlyingObject>();
    flight->ThrowGO(endPos, endScale, speed, easeType, offsetPower, needRotate, revertMiddlePoint, std::move(onEndThrow));
}

void FlyingObjectsEmitter::ThrowStarLinear(engine::Vector2 startPos, engine::Vector2 endPos, float speed,
                                           std::function<void()> onEndThrow) {
    const GameObject* star = templateOf(ThrowObjectType::Star);
    GameObject* go = star ? copyOf(star, startPos, true) : nullptr;
    if (!go) {
        engine::Log::Error("[FlyingObjectsEmitter::ThrowStarLinear] there is no star template");
        // A caller waiting for the landing still goes on when nothing can fly.
        if (onEndThrow) onEndThrow();
        return;
    }
    engine::Ref<GameObject> ref(go);
    engine::SequenceRef seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::Move(go->GetTransform(), {endPos.x, endPos.y, 0}, speed).SetEase(engine::Ease::InQuad))
        .SetLink(Id())
        .OnComplete([this, ref, seq, onEndThrow = std::move(onEndThrow)] {
            // The star still exists while onEndThrow runs and is destroyed after it; the Ref
            // covers a callback that removed the star itself.
            untrack(seq);
            if (onEndThrow) onEndThrow();
            if (GameObject* g = ref.Get()) engine::Destroy(g);
        });
    track(seq);
}

void FlyingObjectsEmitter::Throw(int _amount, ThrowObjectType _type, engine::Vector2 startPos, engine::Vector2 endPos,
                                 float speed, engine::Ease easeType, std::function<void()> onEndThrow,
                                 GameObject* externalObj, float startScale, float finalScale,
                                 std::function<void()> onSingleThrowEnded, std::function<void()> onSingleThrowStarted,
                                 bool unlimitedAmount) {
    // 5 stays 5, while 6 and above become 5; with unlimitedAmount 8 stays 8. Zero and negatives
    // pass through to burst.
    const int count = _amount < 6 || unlimitedAmount ? _amount : 5;
    const int type = static_cast<int>(_type);
    const GameObject* original = externalObj;
    if (!original) original = templateOf(_type);
    if (!original) {
        engine::Log::Error("[FlyingObjectsEmitter::Throw] no template for object type " + std::to_string(type));
        if (onEndThrow) onEndThrow();
        return;
    }
    burst(original, count, startPos, endPos, speed, easeType, std::move(onEndThrow), startScale, finalScale,
          std::move(onSingleThrowEnded), std::move(onSingleThrowStarted));
    // Has to follow burst, which copies from this object; it goes even when count is 0.
    if (externalObj) engine::Destroy(externalObj);
}

void FlyingObjectsEmitter::burst(const GameObject* original, int count, engine::Vector2 startPos, engine::Vector2 endPos,
                                 float speed, engine::Ease easeType, std::function<void()> onEndThrow, float startScale,
                                 float finalScale, std::function<void()> onSingleThrowEnded,
                                 std::function<void()> onSingleThrowStarted) {
    // Must come before the reserve below, where a negative count would turn into a huge size.
    if (count <= 0) {
        if (onEndThrow) onEndThrow();
        return;
    }
    std::vector<engine::Ref<GameObject>> thrown;
    thrown.reserve(static_cast<std::size_t>(count));
    // The copies are made up front, so burst needs the original only until it returns; a copy that
    // fails is left out.
    for (int i = 0; i < count; ++i)
        if (GameObject* go = copyOf(original, startPos, false)) thrown.emplace_back(go);

    // Computed once and shared, since the copies all start at startPos.
    const std::vector<engine::Vector3> path =
        FlyingObject::CurvePath({startPos.x, startPos.y, 0}, {endPos.x, endPos.y, 0}, 1.0f, false, OnScreen);
    const bool scaleIn = startScale != 1.0f;
    // With speed 0.9 and a scale-in, the third copy appears at 0.2 s, takes off at 0.45 s and
    // lands at 1.35 s; without one it takes off at 0.2 s and lands at 1.1 s.
    const float flightStart = scaleIn ? kScaleInSeconds : 0.0f;
    engine::SequenceRef seq = engine::Tweens::Sequence();
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        GameObject* go = thrown[i].Get();
        engine::Transform* t = go->GetTransform();
        const engine::Ref<GameObject> ref = thrown[i];
        const float at = kDelayBetween * static_cast<float>(i);
        // Shown from its first step: the scale-in when there is one, else the flight.
        seq.InsertCallback(at, [ref] {
            if (GameObject* g = ref.Get()) g->SetActive(true);
        });
        // Runs from the 1.3 set by copyOf: a startScale of 2 leads to 2.6.
        if (scaleIn)
            seq.Insert(at, engine::Tweens::Scale(t, SCALE_MULTIPLIER * startScale, kScaleInSeconds));
        if (onSingleThrowStarted) seq.InsertCallback(at + flightStart, onSingleThrowStarted);
        seq.Insert(at + flightStart, engine::Tweens::Path(t, path, speed).SetEase(easeType));
        // The target carries the copy factor too: 0.7 ends at 0.91. The default of -1 leaves the
        // scale alone, while 0 shrinks the copy to nothing.
        if (finalScale > -1)
            seq.Insert(at + flightStart, engine::Tweens::Scale(t, SCALE_MULTIPLIER * finalScale, speed).SetEase(easeType));
        seq.InsertCallback(at + flightStart + speed, [ref, onSingleThrowEnded] {
            // Landed copies are only hidden; they are destroyed together once the whole burst
            // completes.
            if (GameObject* g = ref.Get()) g->SetActive(false);
            if (onSingleThrowEnded) onSingleThrowEnded();
        });
    }
    seq.SetLink(Id()).OnComplete([this, seq, thrown = std::move(thrown), onEndThrow = std::move(onEndThrow)] {
        untrack(seq);
        if (onEndThrow) onEndThrow();
        for (const engine::Ref<GameObject>& ref : thrown)
            if (GameObject* g = ref.Get()) engine::Destroy(g);
    });
    track(seq);
}

std::optional<engine::Vector2> FlyingObjectsEmitter::HintButtonCenter() const {
    const engine::RectTransform* rt = hintButtonRT.Get();
    // A hidden button counts as none, so ThrowToHintButton reports arrival at once instead of
    // flying to it.
    if (!rt || !rt->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    return rt->GetWorldRect().Center();
}

void FlyingObjectsEmitter::ThrowToHintButton(int amount, engine::Vector2 startPos, std::function<void()> onArrived) {
    FlyingObjectsEmitter* emitter = instance();
    const std::optional<engine::Vector2> target = emitter ? emitter->HintButtonCenter() : std::nullopt;
    const GameObject* bulb = emitter ? emitter->hintTemplate.Get() : nullptr;
    if (!target || !bulb) {
        engine::Log::Warning("[FlyingObjectsEmitter] no emitter or no hint button: the hint arrives without its flight");
        if (onArrived) onArrived();
        return;
    }
    // The clamp gives at least one bulb (0 becomes 1, 9 becomes 5); five bulbs take 0.4 + 0.9 =
    // 1.3 s.
    emitter->burst(bulb, std::min(std::max(amount, 1), 5), startPos, *target, kHintFlightSeconds, engine::Ease::InOutSine,
                   std::move(onArrived), 1.0f, kHintLandingScale, nullptr, nullptr);
}

}  // namespace brenlow
