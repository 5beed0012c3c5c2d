#include "engine/ui/EventSystem.h"

#include <array>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

namespace {

// Calls `call` on every enabled component of `go` implementing I. Handlers may destroy or disable
// things, so the components are gathered by id first and looked up again before each call. The ids
// sit on the stack (a drag calls this every frame), on the heap only past a handful of handlers.
template <class I, class F>
void Execute(GameObject* go, F&& call) {
    if (!go || !go->ActiveInHierarchy()) return;
    constexpr std::size_t kInline = 8;
    std::array<ObjectId, kInline> inlineIds{};
    std::vector<ObjectId> moreIds;
    std::size_t count = 0;
    for (const auto& c : go->Components()) {
        if (!dynamic_cast<I*>(c.get())) continue;
        if (count < kInline) {
            inlineIds[count] = c->Id();
        } else {
            if (moreIds.empty()) moreIds.assign(inlineIds.begin(), inlineIds.end());
            moreIds.push_back(c->Id());
        }
        ++count;
    }
    const ObjectId* ids = count <= kInline ? inlineIds.data() : moreIds.data();
    for (std::size_t i = 0; i < count; ++i) {
        const ObjectId id = ids[i];
        auto* c = dynamic_cast<Component*>(Object::Find(id));
        if (!c || World::IsPendingDestroy(c) || !c->GetGameObject()->ActiveInHierarchy()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->Enabled()) continue;
        call(*dynamic_cast<I*>(c));
    }
}

// A press anywhere but on the object holding the text focus (or inside it) ends the typing there,
// before the press reaches what it hit, so a button beside a field reads the finished text.
void ReleaseTextFocusOutside(GameObject* hit) {
    const auto* holder = dynamic_cast<const Component*>(Input::TextFocus());
    if (!holder) return;
    const Transform* focused = holder->GetGameObject()->GetTransform();
    for (const Transform* t = hit ? hit->GetTransform() : nullptr; t; t = t->Parent())
        if (t == focused) return;
    Input::SetTextFocus(nullptr);
}

GameObject* HitObject(Vector2 position) {
    Graphic* g = UIRaycaster::Raycast(position);
    return g ? g->GetGameObject() : nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

bool EventSystem::IsPointerOverUI() { return Current().PointerOverUI(); }

bool EventSystem::PointerOverUI() const { return mHasPosition && UIRaycaster::Raycast(mData.position) != nullptr; }

void EventSystem::Reset() {
    mData = PointerEventData{};
    mClickTarget = nullptr;
    mClickRect = {};
    mPressing = false;
    mLeftPressSpot = false;
    mHasPosition = false;
}

void EventSystem::Process(const PointerInput& input) {
    mData.delta = mHasPosition ? input.position - mData.position : Vector2(0);
    mData.position = input.position;
    mHasPosition = true;
    // Only a reported press starts one: a pointer already held when the interface appeared (or after
    // Reset) does not press whatever it happens to be over.
    if (input.pressedThisFrame) {
        if (mPressing) Release();
        Press();
    } else if (mPressing && input.held) {
        Move();
    }
    if (mPressing && glm::length(mData.position - mData.pressPosition) >= dragThreshold) mLeftPressSpot = true;
    if (mPressing && (input.releasedThisFrame || !input.held)) Release();
}

void EventSystem::Press() {
    mPressing = true;
    mLeftPressSpot = false;
    mData.delta = {0, 0};
    mData.pressPosition = mData.position;
    mData.dragging = false;
    mData.eligibleForClick = true;
    mData.useDragThreshold = true;
    GameObject* hit = HitObject(mData.position);
    mData.pointerCurrentRaycast = hit;
    ReleaseTextFocusOutside(hit);

    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    mClickTarget = FindHandler<IPointerClickHandler>(hit);
    mClickRect = {};
    if (GameObject* click = mClickTarget.Get()) {
        if (auto* rt = dynamic_cast<RectTransform*>(click->GetTransform())) mClickRect = rt->GetWorldRect();
    }
    mData.pointerPress = down ? down : mClickTarget.Get();
    mData.pointerDrag = FindHandler<IDragHandler>(hit);
    if (GameObject* drag = mData.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(drag, [this](auto& h) { h.OnInitializePotentialDrag(mData); });
    }
    if (down) Execute<IPointerDownHandler>(down, [this](auto& h) { h.OnPointerDown(mData); });
}

void EventSystem::Move() {
    mData.pointerCurrentRaycast = HitObject(mData.position);
    GameObject* drag = mData.pointerDrag.Get();
    if (!drag) return;
    const float threshold = mData.useDragThreshold ? dragThreshold : 0.0f;
    if (!mData.dragging && mData.position != mData.pressPosition &&
        glm::length(mData.position - mData.pressPosition) >= threshold) {
        mData.dragging = true;
        Execute<IBeginDragHandler>(drag, [this](auto& h) { h.OnBeginDrag(mData); });
        // A drag taken by another object (a scroll view under a button) ends the press there: it
        // gets its pointer up and no click.
        GameObject* press = mData.pointerPress.Get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [this](auto& h) { h.OnPointerUp(mData); });
            mData.pointerPress = nullptr;
            mData.eligibleForClick = false;
            mClickTarget = nullptr;
        }
    }
    if (mData.dragging && mData.delta != Vector2(0)) {
        if ((drag = mData.pointerDrag.Get())) Execute<IDragHandler>(drag, [this](auto& h) { h.OnDrag(mData); });
    }
}

void EventSystem::Release() {
    mPressing = false;
    GameObject* hit = HitObject(mData.position);
    mData.pointerCurrentRaycast = hit;
    if (GameObject* press = mData.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [this](auto& h) { h.OnPointerUp(mData); });
    }
    GameObject* click = mClickTarget.Get();
    // Never off the spot it went down on, or lifted over the target (as it is now, or where it was
    // pressed): the player tapped the target.
    if (mData.eligibleForClick && click && (!mLeftPressSpot || ReleasedOnClickTarget(hit, click))) {
        Execute<IPointerClickHandler>(click, [this](auto& h) { h.OnPointerClick(mData); });
    }
    if (mData.dragging) {
        if (GameObject* drag = mData.pointerDrag.Get()) Execute<IEndDragHandler>(drag, [this](auto& h) { h.OnEndDrag(mData); });
    }
    mData.dragging = false;
    mData.eligibleForClick = false;
    mData.pointerPress = nullptr;
    mData.pointerDrag = nullptr;
    mClickTarget = nullptr;
    mLeftPressSpot = false;
}

bool EventSystem::ReleasedOnClickTarget(GameObject* hit, GameObject* click) const {
    if (FindHandler<IPointerClickHandler>(hit) == click) return true;
    // Not over the target now, but inside the rectangle it had at the press, and the target still
    // sits there, only smaller (a press animation): take the same spot of its rectangle as it is now
    // and ask again there, so what covers it since still takes the touch. A target that moved away
    // is not tapped where it used to be.
    const auto* rt = dynamic_cast<const RectTransform*>(click->GetTransform());
    if (!rt || mClickRect.width <= 0 || mClickRect.height <= 0 || !mClickRect.Contains(mData.position)) return false;
    const Rect now = rt->GetWorldRect();
    if (!mClickRect.Contains(now.Center())) return false;
    const Vector2 fraction{(mData.position.x - mClickRect.x) / mClickRect.width,
                           (mData.position.y - mClickRect.y) / mClickRect.height};
    const Vector2 spot{now.x + fraction.x * now.width, now.y + fraction.y * now.height};
    return FindHandler<IPointerClickHandler>(HitObject(spot)) == click;
}

}  // namespace engine
