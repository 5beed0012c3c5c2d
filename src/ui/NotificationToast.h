#pragma once

#include <deque>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// A notification that shows while the game runs, as the device would show it: a small card that
/// slides down from the top edge with the game's mark, the title and the body, stays a few seconds and
/// slides away. Notifications that come together show one after another. It lets touches through.
class NotificationToast : public engine::Behaviour {
public:
    /// The card's height on the reference canvas.
    static constexpr float kHeight = 208;
    /// Seconds a notification stays on screen.
    static constexpr float kShowSeconds = 3.5f;
    /// Notifications waiting their turn at most (older ones are dropped beyond it).
    static constexpr std::size_t kMaxWaiting = 8;

    /// The card.
    engine::Ref<engine::RectTransform> card;
    /// The title's label.
    engine::Ref<engine::Text> titleText;
    /// The body's label.
    engine::Ref<engine::Text> bodyText;

    /// Builds the toast under `canvas`: an inactive card above the top edge.
    static NotificationToast* Build(engine::Transform* canvas, const std::string& object);
    /// Shows a notification now, or after those already waiting.
    void Show(const std::string& title, const std::string& body);
    /// True while a card is on its way in, shown or on its way out.
    bool IsShowing() const { return mSeq.IsActive(); }
    /// Notifications waiting their turn.
    std::size_t Waiting() const { return mWaiting.size(); }

protected:
    void Awake() override;
    void OnDestroy() override { mSeq.Kill(); }

private:
    void showNext();

    std::deque<std::pair<std::string, std::string>> mWaiting;
    engine::SequenceRef mSeq;
    engine::EventConnection mShown;
};

}  // namespace brenlow::ui
