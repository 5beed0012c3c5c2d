/*
 * Drains a slider by tween and blinks an image once the level runs low. A start, by key or by
 * direct call, launches the drain, whose update and completion callbacks look for the warning
 * level. Disabling or destroying kills both tweens but leaves the started and warning flags set,
 * so enabling again resumes neither.
 */
#include "game/AnimatedProgressBar.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/UITweens.h"

namespace brenlow {

using engine::Ease;
namespace Tw = engine::Tweens;

void AnimatedProgressBar::Awake() {
    warningValueInPercent = std::clamp(warningValueInPercent, 0.0f, 100.0f);
    decreaseDurationInSecs = std::max(0.0f, decreaseDurationInSecs);
    if (engine::Slider* bar = progressBar.Get()) bar->SetValue(1);
    if (engine::Image* img = warningImg.Get()) mWarningImgDefColor = img->color;
    if (StartKeyCodeFirst != 0) mKeys = engine::Input::OnKeyEvent().Connect(this, &AnimatedProgressBar::onKey);
}

// Either key may go down last, as each press checks that both are held.
void AnimatedProgressBar::onKey(const engine::KeyEvent& key) {
    if (mIsStarted || !key.down || !IsActiveAndEnabled()) return;
    if (!engine::Input::GetKey(StartKeyCodeFirst)) return;
    if (StartKeyCodeSecond_Optional != 0 && !engine::Input::GetKey(StartKeyCodeSecond_Optional)) return;
    StartAnim();
}

void AnimatedProgressBar::kill() {
    mProgressSeq.Kill();
    mProgressSeq = {};
    mWarningSeq.Kill();
    mWarningSeq = {};
}

void AnimatedProgressBar::StartAnim() {
    mIsStarted = true;
    mKeys.Disconnect();
    mProgressSeq.Kill();
    engine::Slider* bar = progressBar.Get();
    if (bar) {
        mProgressSeq = Tw::Sequence();
        mProgressSeq.Append(ui::UITweens::Value(bar, 0.0f, decreaseDurationInSecs).SetEase(Ease::Linear))
            .SetLink(Id())
            .OnUpdate([this] { checkWarning(); })
            .OnComplete([this] {
                mProgressSeq = {};
                checkWarning();
            });
    }
    // Catches a level of 100, where the full bar already warns (1 > 1 is false) without waiting
    // for the tween.
    checkWarning();
    OnStartedEvent.Invoke();
}

void AnimatedProgressBar::checkWarning() {
    const engine::Slider* bar = progressBar.Get();
    if (warningValueInPercent <= 0 || mNowWarning || !bar) return;
    if (bar->Value() > warningValueInPercent / 100.0f) return;
    // Set before the image is looked up, so NowWarning turns true without an image too, and the
    // blink is built only once.
    mNowWarning = true;
    engine::Image* img = warningImg.Get();
    if (!img) return;
    // Half a second to the warning colour and half a second back; ending on the stored colour lets
    // Restart loop without a jump.
    mWarningSeq = Tw::Sequence();
    mWarningSeq
        .Append(Tw::To([img] { return img->color; }, [img](engine::Color c) { img->color = c; }, warningColor, 0.5f)
                    .SetLink(img->Id())
                    .SetEase(Ease::Linear))
        .Append(Tw::To([img] { return img->color; }, [img](engine::Color c) { img->color = c; }, mWarningImgDefColor, 0.5f)
                    .SetLink(img->Id())
                    .SetEase(Ease::Linear))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Id());
}

}  // namespace brenlow
