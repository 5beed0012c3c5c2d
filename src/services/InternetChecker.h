#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/OwnedEvent.h"
#include "engine/math/Math.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tween/TweenRef.h"
#include "services/INetworkBoundButton.h"
#include "services/InterfaceRef.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class WebRequest;
}  // namespace engine

namespace brenlow::services {

/// Keeps a running answer to whether the network is reachable: a HEAD request to the probe address
/// about every 5 s. Locks registered buttons while offline and slides in the no-connection panel
/// (at most once per 20 s from the probe cycle). One instance in the main scene; the operations are
/// class-wide and work on it.
class InternetChecker : public engine::Behaviour {
public:
    /// The live instance, or null.
    static InternetChecker* instance;
    /// Raised after every probe with its result.
    static engine::OwnedEvent<InternetChecker, bool> OnInternetConnectionCheckedEvent;
    /// Raised 5 s after every successful probe.
    static engine::OwnedEvent<InternetChecker> OnInternetAvailableEvent;

    /// Seconds between the end of a probe and the next.
    static constexpr double kProbeInterval = 5.0;
    /// Least seconds between two slides of the panel from the probe cycle.
    static constexpr double kPanelSpacing = 20.0;
    /// Seconds the panel takes to slide in or out.
    static constexpr float kPanelSlide = 0.5f;
    /// Seconds the panel stays in.
    static constexpr float kPanelStay = 4.0f;
    /// Localisation key of the panel's text.
    static constexpr const char* kNoInternetKey = "key_no_internet_panel";

    /// The probe address; empty takes the build settings' echoServer when the checker starts.
    std::string echoServer;
    /// The sliding no-connection panel (may be none: then only the state is kept).
    engine::Ref<engine::RectTransform> checkConnectionPanel;
    /// The panel's text.
    engine::Ref<engine::Text> checkConnectionPanelText;

    /// The last probe result; true until a probe says otherwise (and while no checker exists).
    static bool InternetAvailable();
    /// Stops the running probe cycle and starts a new one at once.
    static void CheckInternetConnectionImmediate();
    /// Slides the panel in with `warningText` (the no-internet text while offline), ignoring the spacing.
    static void ShowWarningPanel(const std::string& warningText);
    /// Makes `button` interactive exactly while online; registering twice changes nothing.
    static void RegisterButton(engine::Button* button);
    /// Makes `button` interactive again and forgets it; unknown buttons change nothing.
    static void UnregisterButton(engine::Button* button);
    /// Holds one lock on `button` (a component) while offline; registering twice changes nothing.
    static void RegisterBoosterButton(INetworkBoundButton* button);
    /// Releases the offline lock and forgets `button`; unknown buttons change nothing.
    static void UnregisterBoosterButton(INetworkBoundButton* button);

    /// The panel's shown anchored position.
    engine::Vector2 DefPos() const { return defpos; }
    /// The panel's hidden anchored position (twice its height above the shown one).
    engine::Vector2 HidePos() const { return hidePos; }
    /// UTC ticks of the last slide-in.
    std::int64_t LastPanelShowTime() const { return mLastPanelShowTime; }
    /// Registered buttons still alive.
    std::size_t RegisteredButtonCount() const;
    /// Registered booster buttons still alive.
    std::size_t RegisteredBoosterButtonCount() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine checkInternetConnection();
    void restartProbeCycle();
    void stopProbe();
    void updateButtons(bool available);
    void slideIn(std::string text, bool ignoreSpacing);
    void prune();

    bool internetAvailable = true;
    std::vector<engine::Ref<engine::Button>> btns;
    std::vector<InterfaceRef<INetworkBoundButton>> boosterbtns;
    engine::Vector2 defpos{};
    engine::Vector2 hidePos{};
    std::int64_t mLastPanelShowTime = 0;
    engine::SequenceRef seq;
    engine::RoutineHandle mProbeRoutine;
    std::shared_ptr<engine::WebRequest> mProbeRequest;
    bool mStarted = false;
    bool mRaising = false;
    bool mRestartRequested = false;
};

}  // namespace brenlow::services
