#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// The social button: opens the publisher's profile in the social network's app when it is installed,
/// otherwise its web page (the account name and the web address are build settings).
class InstagramBtnController : public engine::Behaviour {
public:
    /// The social network's app.
    static constexpr const char* kAppPackage = "com.instagram.android";

    /// The button.
    engine::Ref<engine::Button> btn;

    /// The address a tap opens now: the app's profile link or the web profile; empty without settings.
    static std::string ProfileAddress();

protected:
    void Awake() override;

private:
    void onClick();

    engine::EventConnection mClick;
};

}  // namespace brenlow::ui
