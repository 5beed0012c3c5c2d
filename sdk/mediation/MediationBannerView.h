#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace sdk {

class MediationLook;

/// The desktop SDK's banner: a white strip at the bottom centre of the screen, 150 units high on the
/// 1080×1920 reference canvas (the room the game leaves under its bottom panel), with the ad's
/// headline, its network and an action button ("BannerClickThrough"). Adaptive banners take the
/// screen's whole width, others 960 units.
class MediationBannerView : public engine::Behaviour {
public:
    /// Object names scenarios use.
    static constexpr const char* kRootName = "MediationBanner";
    static constexpr const char* kStripName = "BannerStrip";
    static constexpr const char* kClickName = "BannerClickThrough";
    /// Height of the strip on the reference canvas.
    static constexpr float kHeight = 150;

    /// Builds the banner (inactive) on its own overlay canvas.
    static MediationBannerView* Build(MediationLook& look);

    /// Puts an ad into the strip and the strip on screen.
    void Present(const std::string& headline, const std::string& network, bool adaptive, engine::Color background,
                 std::function<void()> clicked);
    /// Takes the strip off the screen.
    void Withdraw();
    /// True while the strip is on screen.
    bool IsShown() const;

protected:
    void Awake() override;

private:
    void OnClick();

    engine::Ref<engine::Image> mBackground;
    engine::Ref<engine::RectTransform> mStrip;
    engine::Ref<engine::Text> mHeadline;
    engine::Ref<engine::Text> mNetwork;
    engine::Ref<engine::Button> mButton;
    engine::EventConnection mClick;
    std::function<void()> mClicked;
};

}  // namespace sdk
