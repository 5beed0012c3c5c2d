/*
 * Puts a full-screen ad together and runs its countdown. Build lays out the object tree and hands
 * the widgets the view needs to its fields, Awake connects the two buttons, and Open fills in the
 * texts, resets the clock and activates the root. From then on Update drives the progress bar and
 * the countdown text, while button presses and the countdown's end go out through the handlers
 * given to Open. Close empties those handlers, so a path that closes first and reports afterwards
 * has to copy its handler beforehand.
 */
#include "sdk/mediation/MediationAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawCommand.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/mediation/MediationLook.h"

namespace sdk {

using engine::GameObject;
using engine::TextAnchor;
using L = MediationLook;

MediationAdView* MediationAdView::Build(MediationLook& look) {
    GameObject* root = L::CanvasRoot(kRootName, 1000);
    engine::Transform* t = root->GetTransform();
    // The video's dark ground catches every touch: nothing of the game can be pressed behind the ad.
    look.Solid(L::Stretch(t, "Ground"), L::Ink().WithAlpha(0.94f), true);

    // The tag spans 48 to 184 units from the left. The countdown starts at 208 and ends 200 before
    // the right edge, clear of the close button, whose left side is 112 + 64 = 176 from that edge.
    GameObject* tag = L::Node(t, "AdTag", {0, 1}, {0, 1}, {0, 1}, {48, -64}, {136, 88});
    look.Sliced(tag, "pill", {56, 0, 56, 0})->color = L::Accent();
    look.Label(L::Stretch(tag->GetTransform(), "Label"), "DejaVuSans-Bold.ttf", 40, L::White(), TextAnchor::MiddleCenter, "Ad");
    GameObject* countdown = L::Node(t, kCountdownName, {0, 1}, {1, 1}, {0, 1}, {208, -64}, {-208 - 200, 88});
    engine::Text* countdownText = look.Label(countdown, "DejaVuSans.ttf", 44, L::White(), TextAnchor::MiddleLeft, "");

    GameObject* close = L::Node(t, kCloseName, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-112, -108}, {128, 128});
    engine::Button* closeBtn = look.RoundButton(close, "close", 72);

    // The creative: a card in the package's panel style with the advertiser, the network and the action.
    GameObject* card = L::Node(t, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {904, 1180});
    look.Sliced(card, "panel", {64, 64, 64, 64}, true);
    engine::Transform* ct = card->GetTransform();
    look.Picture(L::Node(ct, "Logo", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {360, 360}), "logo");
    GameObject* headline = L::Node(ct, "Headline", {0, 1}, {1, 1}, {0.5f, 1}, {0, -520}, {-128, 180});
    engine::Text* headlineText = look.Label(headline, "Comfortaa-Bold.ttf", 64, L::Ink(), TextAnchor::MiddleCenter, "");
    GameObject* network = L::Node(ct, "Network", {0, 1}, {1, 1}, {0.5f, 1}, {0, -712}, {-128, 60});
    engine::Text* networkText = look.Label(network, "DejaVuSans.ttf", 34, L::Muted(), TextAnchor::MiddleCenter, "");

    // On the 904-wide card the bar is 904 - 192 = 712 wide, and the fill area sits 4 units inside
    // it on each side. The fill has no width of its own: its right anchor is the fraction shown,
    // so 0.5 covers half of the area's 704 units.
    GameObject* bar = L::Node(ct, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {-192, 40});
    look.Sliced(L::Stretch(bar->GetTransform(), "Track"), "progress_track", {24, 0, 24, 0});
    GameObject* area = L::Node(bar->GetTransform(), "FillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    GameObject* fill = L::Node(area->GetTransform(), "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    look.Sliced(fill, "progress_fill", {20, 0, 20, 0});

    GameObject* click = L::Node(ct, kClickName, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 88}, {560, 152});
    engine::Button* clickBtn = look.PrimaryButton(click, "Learn more", 48);

    // Awake reads the button fields, so they must be set before it runs; the root is still
    // inactive here and Open activates it.
    auto* view = root->AddComponent<MediationAdView>();
    view->mCloseButton = closeBtn;
    view->mClickButton = clickBtn;
    view->mCountdown = countdownText;
    view->mHeadline = headlineText;
    view->mNetwork = networkText;
    view->mProgressFill = L::RT(fill);
    return view;
}

void MediationAdView::Awake() {
    if (engine::Button* b = mCloseButton.Get()) mCloseClick = b->onClick.Connect(this, &MediationAdView::OnCloseClick);
    if (engine::Button* b = mClickButton.Get()) mClickThrough = b->onClick.Connect(this, &MediationAdView::OnClickThrough);
}

// Calling this while an ad is up replaces that ad and its handlers without reporting a close.
void MediationAdView::Open(MediationAdFormat format, const std::string& network, double seconds, Handlers handlers) {
    mHandlers = std::move(handlers);
    mFormat = format;
    // Update divides by mLength, so a zero or negative duration becomes 0.1 s.
    mLength = std::max(seconds, 0.1);
    mRemaining = mLength;
    mFinished = false;
    // The countdown never shows a negative number, so -1 makes the ShowCountdown call below write
    // its text even if the previous ad stopped at the same second.
    mShownSeconds = -1;
    if (engine::Text* h = mHeadline.Get())
        h->SetText(format == MediationAdFormat::Rewarded ? "Watch to earn your reward" : "Try the sample app");
    if (engine::Text* n = mNetwork.Get()) n->SetText("Served by " + network);
    if (engine::RectTransform* f = mProgressFill.Get()) f->SetAnchorMax({0, 1});
    ShowCountdown();
    GetGameObject()->SetActive(true);
}

// The format, the remaining time and the finished flag keep their values until the next Open, so
// they can still be read after closing.
void MediationAdView::Close() {
    mHandlers = {};
    GetGameObject()->SetActive(false);
}

bool MediationAdView::IsOpen() const { return GetGameObject()->ActiveSelf(); }

// Calling an empty std::function throws, so a handler that was left unset is skipped.
void MediationAdView::Report(const std::function<void()>& handler) const {
    if (handler) handler();
}

void MediationAdView::FailDisplay() {
    if (!IsOpen()) return;
    // Copied because Close empties mHandlers. The handler runs last, when IsOpen is already false,
    // so an ad it opens is not closed again here.
    const auto failed = mHandlers.failed;
    Close();
    Report(failed);
}

// A close before the countdown's end is reported just like a later one; Finished() tells the two
// apart.
void MediationAdView::OnCloseClick() {
    const auto closed = mHandlers.closed;
    Close();
    Report(closed);
}

// A click neither closes the ad nor stops the countdown, so one ad can report several.
void MediationAdView::OnClickThrough() { Report(mHandlers.clicked); }

void MediationAdView::Update() {
    if (mFinished) return;
    mRemaining = std::max(0.0, mRemaining - static_cast<double>(engine::Time::UnscaledDeltaTime()));
    // With 2 s left of 5 the anchor is 1 - 2/5 = 0.6.
    if (engine::RectTransform* f = mProgressFill.Get())
        f->SetAnchorMax({static_cast<float>(1.0 - mRemaining / mLength), 1});
    ShowCountdown();
    if (mRemaining > 0) return;
    // Set before reporting, so the handler sees Finished() as true, and if it opens another ad,
    // the reset done by Open is not overwritten.
    mFinished = true;
    Report(mHandlers.finished);
}

void MediationAdView::ShowCountdown() {
    // The text changes once a second, not every frame.
    const int seconds = static_cast<int>(std::ceil(mRemaining));
    if (seconds == mShownSeconds) return;
    mShownSeconds = seconds;
    engine::Text* t = mCountdown.Get();
    if (!t) return;
    const bool rewarded = mFormat == MediationAdFormat::Rewarded;
    if (seconds > 0) {
        t->SetText((rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s");
    } else {
        t->SetText(rewarded ? "Reward earned" : "Thanks for watching");
    }
}

}  // namespace sdk
