#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/EventSource.h"
#include "engine/json/ParamMap.h"
#include "sdk/delivery/OutboxWriter.h"
#include "sdk/mediation/IMediationSdk.h"
#include "sdk/mediation/MediationAdView.h"
#include "sdk/mediation/MediationBannerView.h"
#include "sdk/mediation/MediationLook.h"
#include "sdk/mediation/MediationSettings.h"

namespace sdk {

/// The ad-mediation SDK on the desktop, behaving as the real one does as far as the game can tell:
/// it starts after a short delay and reports the consent state and country of its settings (or never,
/// when the settings say so); each load takes a latency drawn with the settings' seed and fills with
/// the settings' probability, failing with NoFill, or with NoNetwork while the network is off; a
/// loaded ad is shown in a full-screen view with a countdown, a click-through and a close button, and
/// the callbacks follow what the player does there in one of the orders seen in the field; the
/// banner is a strip at the bottom centre that refreshes every so often. Each impression is paid
/// with the settings' revenue. Callbacks come from the frame loop, never inside the call that caused
/// them. Every call and callback is a record (a line of the outbox file in the data folder, and a
/// call of the observer) whose parameters never hold the SDK key or an ad unit id.
class DesktopMediationSdk : public IMediationSdk {
public:
    /// Sees every record: the call or callback ("load", "loaded", …) and its parameters.
    using Observer = std::function<void(const std::string& call, const engine::ParamMap& params)>;
    /// A source of seconds for the SDK's timers.
    using TimeSource = std::function<double()>;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/mediation_outbox.jsonl".
    static std::string DefaultOutboxPath();

    /// An SDK with `settings`, writing its records to `outboxPath` (empty: the default path).
    explicit DesktopMediationSdk(MediationSettings settings = MediationSettings::Current(), std::string outboxPath = {});
    /// Takes its views off the screen.
    ~DesktopMediationSdk() override;
    DesktopMediationSdk(const DesktopMediationSdk&) = delete;
    DesktopMediationSdk& operator=(const DesktopMediationSdk&) = delete;

    void SetSdkKey(const std::string& key) override;
    void SetVerboseLogging(bool enabled) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return mInitialized; }
    engine::Event<const MediationConfiguration&>& OnSdkInitializedEvent() override { return mOnInitialized; }
    MediationConfiguration Configuration() const override { return mConfiguration; }
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void LoadAd(MediationAdFormat format, const std::string& adUnit) override;
    bool IsAdReady(MediationAdFormat format, const std::string& adUnit) override;
    void ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement) override;
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void ShowMediationDebugger() override;
    MediationAdCallbacks& Callbacks(MediationAdFormat format) override;

    /// Runs the callbacks that are due (the frame hook calls this once a frame).
    void Update();
    /// Replaces the clock of the timers (null: real time since start-up).
    void SetTimeSource(TimeSource source);
    /// True while a full-screen ad is on screen.
    bool IsShowing() const;
    /// The full-screen view (null until the first show).
    MediationAdView* AdView() const { return mAdView.Get(); }
    /// The banner view (null until the banner first appears).
    MediationBannerView* BannerView() const { return mBannerView.Get(); }
    /// Records written so far.
    std::int64_t RecordCount() const { return mRecords; }
    /// True when loads ask for personalised ads (consent given where it applies, no age restriction,
    /// no opt-out).
    bool Personalised() const;

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        MediationAdFormat format = MediationAdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        MediationAdInfo info;
        std::uint64_t generation = 0;  // moves on with every load, so a stale completion is dropped
    };
    struct Show {
        std::string adUnit;
        MediationAdInfo info;
        bool rewardDue = false;  // earned, but its callback comes after hidden
        int lateClicks = 0;      // clicks whose callbacks come after hidden
    };
    struct Banner {
        bool created = false;
        bool loaded = false;
        bool shown = false;
        bool adaptive = false;
        bool stale = false;  // due for a refresh while it was off the screen
        engine::Color background{0, 0, 0, 0};
        MediationAdInfo info;
        std::uint64_t generation = 0;
    };
    struct Pending {
        double at = 0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };

    static void FrameHook(void* self);
    double Now() const;
    void After(double seconds, std::function<void()> run);
    void Record(const std::string& call, const engine::ParamMap& params);
    engine::ParamMap Params(MediationAdFormat format) const;
    double DrawLatency();
    MediationAdInfo DrawAd(const std::string& adUnit, MediationAdFormat format);
    std::optional<MediationError> DrawLoadError();

    void FinishInit();
    void FinishLoad(const std::string& adUnit, std::uint64_t generation);
    void Displayed();
    void ViewClicked();
    void ViewFinished();
    void ViewClosed();
    void FailDisplay(MediationError error);
    void RaiseHidden(const MediationAdInfo& info);
    // The full-screen ad takes the game's focus while it is up and gives it back when it goes.
    void TakeFocus();
    void GiveFocusBack();
    void RaiseClicked(const MediationAdInfo& info);
    void RaiseReward(const MediationAdInfo& info);
    void LoadBanner(const std::string& adUnit);
    void FinishBannerLoad(const std::string& adUnit, std::uint64_t generation);
    void PresentBanner(const std::string& adUnit);

    MediationSettings mSettings;
    std::mt19937_64 mRandom;
    std::string mOutboxPath;
    OutboxWriter mOutbox;
    TimeSource mTimeSource;

    std::string mSdkKey;
    bool mVerbose = false;
    bool mInitStarted = false;
    bool mInitialized = false;
    MediationConfiguration mConfiguration;
    engine::EventSource<const MediationConfiguration&> mOnInitialized;
    std::optional<bool> mHasUserConsent;
    bool mAgeRestricted = false;
    bool mDoNotSell = false;

    std::array<MediationAdCallbacks, 3> mCallbacks;
    std::map<std::string, Unit> mUnits;
    std::map<std::string, Banner> mBanners;
    std::optional<Show> mShow;
    bool mFocusTaken = false;
    std::uint64_t mCreatives = 0;

    std::vector<Pending> mPending;
    std::vector<Pending> mDue;
    std::uint64_t mNextOrder = 0;
    double mNextDue = 0;

    MediationLook mLook;
    engine::Ref<MediationAdView> mAdView;
    engine::Ref<MediationBannerView> mBannerView;
    std::int64_t mRecords = 0;
};

}  // namespace sdk
