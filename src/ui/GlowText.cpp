#include "ui/GlowText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void GlowText::SetText(const std::string& text) {
    if (engine::Text* t = mainText.Get()) t->SetText(text);
    // The glow is a copy of the label: it always glows the text shown.
    if (engine::Text* g = glowText.Get()) g->SetText(text);
}

void GlowText::GlowAnim() {
    mSeq.Kill();
    mSeq = {};
    engine::Text* glow = glowText.Get();
    if (!glow) return;
    glow->GetGameObject()->SetActive(true);
    glow->color = glow->color.WithAlpha(1);
    mSeq = UITweens::Fade(glow, 0.0f, kGlowFade).SetEase(engine::Ease::Linear).OnComplete([this] {
        mSeq = {};
        if (engine::Text* g = glowText.Get()) g->GetGameObject()->SetActive(false);
    });
}

void GlowText::stop() {
    if (!mSeq.IsActive()) return;
    mSeq.Kill();
    mSeq = {};
    // Hidden mid-flash: the glow does not come back half-faded with the label.
    if (engine::Text* g = glowText.Get()) g->GetGameObject()->SetActive(false);
}

}  // namespace brenlow::ui
