/*
 * Builds the banner strip at the bottom of the screen and swaps ads in and out of it. Build
 * creates the objects once, and Present then fills in the texts, colour, width and click callback
 * before activating the root. Withdraw drops the callback and hides the root, leaving the objects
 * ready for the next Present. A press on the button travels through OnClick to whichever callback
 * was presented last.
 */
#include "sdk/mediation/MediationBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/mediation/MediationLook.h"

namespace sdk {

using engine::GameObject;
using engine::TextAnchor;
using L = MediationLook;

MediationBannerView* MediationBannerView::Build(MediationLook& look) {
    // Under the full-screen ad, over the game's interface.
    GameObject* root = L::CanvasRoot(kRootName, 900);
    engine::Transform* t = root->GetTransform();
    // The room spans the full width and stays transparent until Present colours it. It takes no
    // touches, so the areas beside a narrower strip do not block the game.
    GameObject* room = L::Node(t, "BannerRoom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight});
    engine::Image* background = look.Solid(room, {0, 0, 0, 0}, false);

    // The width of 1080 is provisional: Present sets the anchors and size for the kind of banner.
    GameObject* strip = L::Node(room->GetTransform(), kStripName, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, kHeight});
    look.Sliced(strip, "panel", {64, 64, 64, 64}, true);
    engine::Transform* st = strip->GetTransform();
    GameObject* tag = L::Node(st, "AdTag", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 4}, {88, 56});
    look.Sliced(tag, "pill", {56, 0, 56, 0})->color = L::Accent();
    look.Label(L::Stretch(tag->GetTransform(), "Label"), "DejaVuSans-Bold.ttf", 30, L::White(), TextAnchor::MiddleCenter, "Ad");
    // The headline stands on the strip's middle line and the network name hangs 4 units below it.
    // Both start 20 units after the tag (40 + 88 = 128) and stop 300 before the right edge, where
    // the button takes up 32 + 240 = 272. On a 960-wide strip that leaves 512 units of text.
    GameObject* headline = L::Node(st, "Headline", {0, 0.5f}, {1, 0.5f}, {0, 0}, {148, 0}, {-148 - 300, 56});
    engine::Text* headlineText = look.Label(headline, "DejaVuSans-Bold.ttf", 34, L::Ink(), TextAnchor::LowerLeft, "");
    headlineText->wrap = false;
    GameObject* network = L::Node(st, "Network", {0, 0.5f}, {1, 0.5f}, {0, 1}, {148, -4}, {-148 - 300, 44});
    engine::Text* networkText = look.Label(network, "DejaVuSans.ttf", 30, L::Muted(), TextAnchor::UpperLeft, "");
    GameObject* button = L::Node(st, kClickName, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-32, 2}, {240, 100});
    engine::Button* btn = look.PrimaryButton(button, "Open", 40);

    auto* view = root->AddComponent<MediationBannerView>();
    view->mBackground = background;
    view->mStrip = L::RT(strip);
    view->mHeadline = headlineText;
    view->mNetwork = networkText;
    view->mButton = btn;
    return view;
}

void MediationBannerView::Awake() {
    if (engine::Button* b = mButton.Get()) mClick = b->onClick.Connect(this, &MediationBannerView::OnClick);
}

// Can be called again while the strip is up: the texts, colour, layout and callback are replaced
// in place.
void MediationBannerView::Present(const std::string& headline, const std::string& network, bool adaptive,
                                  engine::Color background, std::function<void()> clicked) {
    mClicked = std::move(clicked);
    if (engine::Text* h = mHeadline.Get()) h->SetText(headline);
    if (engine::Text* n = mNetwork.Get()) n->SetText("Served by " + network);
    if (engine::Image* b = mBackground.Get()) b->color = background;
    if (engine::RectTransform* s = mStrip.Get()) {
        // An adaptive banner spans the screen; a standard one is 320 by 50 at three pixels a point.
        s->SetAnchorMin({adaptive ? 0.0f : 0.5f, 0});
        s->SetAnchorMax({adaptive ? 1.0f : 0.5f, 0});
        // With the anchors at 0 and 1 the width is the parent's plus this value, so 0 fills it.
        // With both at 0.5 this value is the width itself.
        s->SetSizeDelta({adaptive ? 0.0f : 960.0f, kHeight});
    }
    GetGameObject()->SetActive(true);
}

void MediationBannerView::Withdraw() {
    // Dropping the callback also releases whatever it captured.
    mClicked = {};
    GetGameObject()->SetActive(false);
}

bool MediationBannerView::IsShown() const { return GetGameObject()->ActiveSelf(); }

// The strip stays up after a press, and an empty callback is skipped because calling it would
// throw.
void MediationBannerView::OnClick() {
    if (mClicked) mClicked();
}

}  // namespace sdk
