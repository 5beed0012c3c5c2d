#include "ui/ImagePreloader.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void ImagePreloader::Start() {
    if (isAutoPlay) StartAnim();
}

void ImagePreloader::placeDots() {
    for (std::size_t i = 0; i < dotsTr.size() && i < 4; ++i) {
        if (engine::RectTransform* dot = dotsTr[i].Get()) dot->SetAnchoredPosition({kDotX[i], 0});
    }
}

void ImagePreloader::StartAnim() {
    StopAnim();
    if (dotsTr.size() != 4) {
        engine::Log::Error("[ImagePreloader::StartAnim] needs four dots, has " + std::to_string(dotsTr.size()));
        return;
    }
    for (const auto& dot : dotsTr) {
        if (!dot) {
            engine::Log::Error("[ImagePreloader::StartAnim] a dot is missing");
            return;
        }
    }
    placeDots();
    engine::RectTransform* last = dotsTr[3].Get();
    last->SetLocalScale({1, 1, 1});
    engine::Graphic* lastImage = last->GetComponent<engine::Graphic>();
    if (lastImage) lastImage->color = engine::Color{1, 1, 1, 1};

    // Each dot takes its right neighbour's place and the last one goes back to the front; all four at
    // once, so the row seems to roll on while it stays where it is.
    mSeq = engine::Tweens::Sequence();
    for (int i = 0; i < 4; ++i) {
        const float to = i < 3 ? kDotX[i + 1] : kDotX[0];
        mSeq.Insert(0, UITweens::AnchorPosX(dotsTr[static_cast<std::size_t>(i)].Get(), to, kPass)
                           .SetEase(engine::Ease::Linear));
    }
    // The jumping dot shrinks on its way back and grows again before it lands. It stays opaque: a
    // fade to half and one back to full starting together would leave it at full anyway.
    mSeq.Insert(0, engine::Tweens::Scale(last, 0.7f, 0.2f));
    mSeq.Insert(0.6f, engine::Tweens::Scale(last, 1.0f, 0.1f));
    mSeq.OnStepComplete([this] { placeDots(); }).SetLoops(-1, engine::LoopType::Restart).SetLink(Id());
}

void ImagePreloader::StopAnim() {
    mSeq.Kill();
    mSeq = {};
}

void ImagePreloader::OnDestroy() {
    StopAnim();
    for (const auto& dot : dotsTr) {
        if (engine::RectTransform* d = dot.Get()) engine::Tweens::Kill(d->Id());
    }
}

}  // namespace brenlow::ui
