/*
 * Simulates an ad mediation SDK: start-up, loads, shows and banners are answered later, with
 * outcomes drawn from a seeded random source. Delayed steps go through After into one queue, which
 * the end-of-frame hook drains in Update. A full-screen unit goes from Idle through Loading, Ready
 * and Showing back to Idle, and mShow holds the single ad on screen. Banners live in their own map
 * and refresh on a timer; generation numbers tell an outdated timer that a newer load has replaced
 * it. Events are recorded in the outbox and shown to the observer before the game's callbacks hear
 * of them.
 */
#include "sdk/mediation/DesktopMediationSdk.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/net/WebRequestManager.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"

namespace sdk {

namespace {

DesktopMediationSdk::Observer& ObserverSlot() {
    // Never destroyed, so an SDK that lives as long as the process can still reach it.
    static auto* observer = new DesktopMediationSdk::Observer();
    return *observer;
}

// The form of an SDK key: 86 letters, digits, '_' and '-'.
bool IsSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The networks that answer on the desktop, and what their ads say.
constexpr const char* kNetworks[] = {"DeskNet Exchange", "Harbor Ads", "Lumen Network", "Quill Media"};
constexpr const char* kBannerHeadlines[] = {"Sample Puzzles: daily riddles", "Sample Garden: grow & relax",
                                            "Sample Words: find them all", "Sample Tiles: match three"};

constexpr const char* kLog = "[MediationSdk] ";

}  // namespace

void DesktopMediationSdk::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopMediationSdk::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/mediation_outbox.jsonl";
}

// Members are initialised in the order the class declares them, whatever the order here: mSettings
// must be declared before mRandom, and mOutboxPath before mOutbox, because the later ones read the
// earlier.
DesktopMediationSdk::DesktopMediationSdk(MediationSettings settings, std::string outboxPath)
    : mSettings(std::move(settings)),
      mRandom(mSettings.seed),
      mOutboxPath(outboxPath.empty() ? DefaultOutboxPath() : std::move(outboxPath)),
      mOutbox(mOutboxPath) {
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, &DesktopMediationSdk::FrameHook, this);
}

DesktopMediationSdk::~DesktopMediationSdk() {
    // The hook holds a raw pointer to this object, so it must be gone before the object is.
    engine::FrameLoop::RemoveHook(engine::FramePhase::EndOfFrame, &DesktopMediationSdk::FrameHook, this);
    // The views were given handlers that capture this object, so they are destroyed with it.
    if (MediationAdView* view = mAdView.Get()) engine::DestroyImmediate(view->GetGameObject());
    if (MediationBannerView* view = mBannerView.Get()) engine::DestroyImmediate(view->GetGameObject());
}

void DesktopMediationSdk::FrameHook(void* self) { static_cast<DesktopMediationSdk*>(self)->Update(); }

// Entries already queued keep the due times worked out from the previous clock.
void DesktopMediationSdk::SetTimeSource(TimeSource source) { mTimeSource = std::move(source); }

double DesktopMediationSdk::Now() const { return mTimeSource ? mTimeSource() : engine::Time::RealtimeSinceStartup(); }

// Queues a callback and never runs it inside the call, even for a delay of zero; a negative delay
// counts as zero. The order number settles ties between entries due at the same moment.
void DesktopMediationSdk::After(double seconds, std::function<void()> run) {
    const double at = Now() + std::max(0.0, seconds);
    // mNextDue is kept no later than the earliest entry, which lets Update return early without
    // scanning the queue.
    if (mPending.empty() || at < mNextDue) mNextDue = at;
    mPending.push_back(Pending{at, mNextOrder++, std::move(run)});
}

void DesktopMediationSdk::Update() {
    if (mPending.empty()) return;
    const double now = Now();
    if (now < mNextDue) return;
    // What became due runs in the order it was asked for; what those callbacks ask for waits for the
    // next frame, as a callback posted to the main thread would.
    const std::uint64_t cutoff = mNextOrder;
    auto due = [now, cutoff](const Pending& p) { return p.at <= now && p.order < cutoff; };
    // Due entries move out while the others slide down and keep their order: with slots 0 and 2 of
    // four due, slots 1 and 3 become 0 and 1 and the queue shrinks to two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        if (due(mPending[i])) {
            mDue.push_back(std::move(mPending[i]));
        } else {
            if (kept != i) mPending[kept] = std::move(mPending[i]);
            ++kept;
        }
    }
    mPending.resize(kept);
    // The due time decides first: an entry due at 1.0 runs before one due at 1.5, even when it was
    // queued later.
    std::sort(mDue.begin(), mDue.end(), [](const Pending& a, const Pending& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // The callbacks run from a local list, so a call of After inside one adds to mPending without
    // disturbing this loop.
    std::vector<Pending> running;
    running.swap(mDue);
    for (Pending& p : running) {
        // Caught one by one, so a callback that throws does not keep the rest of the batch from
        // running.
        try {
            p.run();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(kLog) + "a callback failed: " + e.what());
        }
    }
    running.clear();
    if (mDue.empty()) mDue.swap(running);  // keep the buffer for the next frame
    // Worked out again after the callbacks, so that what they queued counts too; infinity stands
    // for an empty queue.
    mNextDue = std::numeric_limits<double>::infinity();
    for (const Pending& p : mPending) mNextDue = std::min(mNextDue, p.at);
}

// Appends the JSON line before calling the observer, so an observer that throws does not cost the
// record.
void DesktopMediationSdk::Record(const std::string& call, const engine::ParamMap& params) {
    ++mRecords;
    engine::OrderedJson line = engine::OrderedJson::object();
    line["time"] = engine::DateTime::UtcNow().ToIsoString();
    line["call"] = call;
    line["params"] = params.ToJsonValue();
    mOutbox.Append(engine::JsonRecord::Dump(line) + "\n");
    const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
    if (!observer) return;
    try {
        observer(call, params);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kLog) + "record observer failed: " + e.what());
    }
}

engine::ParamMap DesktopMediationSdk::Params(MediationAdFormat format) const {
    engine::ParamMap p;
    p.Set("format", MediationAdFormatName(format));
    return p;
}

double DesktopMediationSdk::DrawLatency() {
    // The upper bound is raised to the lower one because the distribution requires ordered bounds.
    // With equal or reversed settings the lower latency is returned and no random number is used.
    std::uniform_real_distribution<double> d(mSettings.latencyLow, std::max(mSettings.latencyLow, mSettings.latencyHigh));
    return mSettings.latencyHigh > mSettings.latencyLow ? d(mRandom) : mSettings.latencyLow;
}

MediationAdInfo DesktopMediationSdk::DrawAd(const std::string& adUnit, MediationAdFormat format) {
    MediationAdInfo info;
    info.adUnitIdentifier = adUnit;
    info.format = format;
    // The network is drawn before the creative. Both come from the seeded generator, so another
    // order or an extra draw changes every later outcome of a run with the same seed.
    info.networkName = kNetworks[mRandom() % std::size(kNetworks)];
    char creative[24];
    // The mask keeps 32 bits, hence eight hex digits: a draw of 255 gives "crv-000000ff". Those
    // twelve characters and the terminator fit the buffer.
    std::snprintf(creative, sizeof creative, "crv-%08llx", static_cast<unsigned long long>(mRandom() & 0xffffffffULL));
    info.creativeIdentifier = creative;
    info.revenue = mSettings.revenue;
    ++mCreatives;
    return info;
}

std::optional<MediationError> DesktopMediationSdk::DrawLoadError() {
    // The fill is drawn for every load, so a run's draws do not depend on the network switch.
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(mRandom) < mSettings.fill;
    if (!engine::WebRequestManager::IsNetworkEnabled())
        return MediationError{MediationError::Code::NoNetwork, "No network connection"};
    // Checked after the network, so a load that is both offline and unfilled reports NoNetwork.
    if (!filled) return MediationError{MediationError::Code::NoFill, "No ad to show for this request"};
    return std::nullopt;
}

bool DesktopMediationSdk::Personalised() const {
    // Either restriction overrides a consent the player has given.
    if (mAgeRestricted || mDoNotSell) return false;
    if (mHasUserConsent) return *mHasUserConsent;
    // Without an answer from the player, only a start that found consent not to apply allows it.
    return mInitialized && mConfiguration.consentDialogState == MediationConfiguration::ConsentDialogState::DoesNotApply;
}

// ----- start-up and privacy -----

void DesktopMediationSdk::SetSdkKey(const std::string& key) { mSdkKey = key; }

void DesktopMediationSdk::SetVerboseLogging(bool enabled) {
    mVerbose = enabled;
    engine::ParamMap p;
    p.Set("value", enabled);
    Record("set_verbose_logging", p);
}

void DesktopMediationSdk::InitializeSdk() {
    const bool keyOk = IsSdkKey(mSdkKey);
    engine::ParamMap p;
    p.Set("key_accepted", keyOk);
    // Recorded before the checks, so repeated and refused starts leave a line as well.
    Record("initialise", p);
    if (mInitStarted) {
        engine::Log::Warning(std::string(kLog) + "InitializeSdk called again; the first start goes on");
        return;
    }
    // Set before the key is judged: a start refused for its key still counts as the first one.
    mInitStarted = true;
    if (!keyOk) {
        engine::Log::Error(std::string(kLog) + "the SDK key is missing or not of its form; the SDK does not start");
        return;
    }
    // "never": the start is never reported, as when the SDK's servers do not answer.
    if (mSettings.consent == MediationSettings::Consent::Never) return;
    After(mSettings.initLatency, [this] { FinishInit(); });
}

void DesktopMediationSdk::FinishInit() {
    using State = MediationConfiguration::ConsentDialogState;
    // Set before the listeners run, so a load they start already sees the SDK as initialised when
    // Personalised is asked.
    mInitialized = true;
    switch (mSettings.consent) {
        case MediationSettings::Consent::Applies: mConfiguration.consentDialogState = State::Applies; break;
        case MediationSettings::Consent::DoesNotApply: mConfiguration.consentDialogState = State::DoesNotApply; break;
        default: mConfiguration.consentDialogState = State::Unknown; break;
    }
    mConfiguration.countryCode = mSettings.country;
    engine::ParamMap p;
    p.Set("consent", MediationConfiguration::StateName(mConfiguration.consentDialogState));
    p.Set("country", mConfiguration.countryCode);
    Record("initialised", p);
    // The listeners get a local copy, which nothing they call back into can alter.
    const MediationConfiguration configuration = mConfiguration;
    mOnInitialized.Invoke(configuration);
}

void DesktopMediationSdk::SetHasUserConsent(bool consent) {
    // Once set, the answer replaces the rule for an unanswered player, and false counts as an
    // answer too. It is read when a load begins; ads already loaded stay as they are.
    mHasUserConsent = consent;
    engine::ParamMap p;
    p.Set("value", consent);
    Record("set_consent", p);
}

void DesktopMediationSdk::SetIsAgeRestrictedUser(bool restricted) {
    mAgeRestricted = restricted;
    engine::ParamMap p;
    p.Set("value", restricted);
    Record("set_age_restricted", p);
}

void DesktopMediationSdk::SetDoNotSell(bool doNotSell) {
    mDoNotSell = doNotSell;
    engine::ParamMap p;
    p.Set("value", doNotSell);
    Record("set_do_not_sell", p);
}

MediationAdCallbacks& DesktopMediationSdk::Callbacks(MediationAdFormat format) {
    // The index is clamped, so a format value beyond the array lands on its last entry instead of
    // reading past the end.
    return mCallbacks[std::min<std::size_t>(static_cast<std::size_t>(format), mCallbacks.size() - 1)];
}

// ----- full-screen ads -----

void DesktopMediationSdk::LoadAd(MediationAdFormat format, const std::string& adUnit) {
    engine::ParamMap p = Params(format);
    p.Set("personalised", Personalised());
    if (format == MediationAdFormat::Banner) {
        p.Set("ignored", "banners load through CreateBanner");
        Record("load", p);
        engine::Log::Error(std::string(kLog) + "LoadAd is for full-screen ads; a banner loads when it is created");
        return;
    }
    Unit& unit = mUnits[adUnit];
    // A busy unit ignores a second load of the same format; one that is showing is reported as
    // "already loaded". Asking for another format goes through and takes the unit over.
    if (unit.state != UnitState::Idle && unit.format == format) {
        p.Set("ignored", unit.state == UnitState::Loading ? "already loading" : "already loaded");
        Record("load", p);
        return;
    }
    Record("load", p);
    unit.format = format;
    unit.state = UnitState::Loading;
    // If a unit loading at generation 1 is asked for another format, it moves to 2, and the first
    // timer finds the mismatch in FinishLoad and does nothing.
    const std::uint64_t generation = ++unit.generation;
    After(DrawLatency(), [this, adUnit, generation] { FinishLoad(adUnit, generation); });
}

void DesktopMediationSdk::FinishLoad(const std::string& adUnit, std::uint64_t generation) {
    auto it = mUnits.find(adUnit);
    if (it == mUnits.end() || it->second.generation != generation || it->second.state != UnitState::Loading) return;
    Unit& unit = it->second;
    const MediationAdFormat format = unit.format;
    if (const std::optional<MediationError> error = DrawLoadError()) {
        // Back to Idle before the callback, so a listener can call LoadAd again from inside it.
        unit.state = UnitState::Idle;
        engine::ParamMap p = Params(format);
        p.Set("code", MediationError::CodeName(error->code));
        p.Set("message", error->message);
        Record("load_failed", p);
        const MediationError copy = *error;
        Callbacks(format).mLoadFailed.Invoke(adUnit, copy);
        return;
    }
    unit.info = DrawAd(adUnit, format);
    unit.state = UnitState::Ready;
    engine::ParamMap p = Params(format);
    p.Set("network", unit.info.networkName);
    p.Set("creative", unit.info.creativeIdentifier);
    p.Set("revenue", unit.info.revenue);
    Record("loaded", p);
    // Copied because a listener may show or reload the unit, which changes the stored ad.
    const MediationAdInfo info = unit.info;
    Callbacks(format).mLoaded.Invoke(info);
}

bool DesktopMediationSdk::IsAdReady(MediationAdFormat format, const std::string& adUnit) {
    const auto it = mUnits.find(adUnit);
    // The format must match the one loaded, and a unit that is on screen is no longer ready.
    const bool ready = it != mUnits.end() && it->second.format == format && it->second.state == UnitState::Ready;
    engine::ParamMap p = Params(format);
    p.Set("ready", ready);
    Record("is_ready", p);
    return ready;
}

bool DesktopMediationSdk::IsShowing() const { return mShow.has_value(); }

void DesktopMediationSdk::ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement) {
    engine::ParamMap p = Params(format);
    p.Set("placement", placement);
    Record("show", p);
    if (format == MediationAdFormat::Banner) {
        engine::Log::Error(std::string(kLog) + "ShowAd is for full-screen ads; a banner shows through ShowBanner");
        return;
    }
    auto it = mUnits.find(adUnit);
    // A unit never loaded starts from blank ad details. The identifier, format and placement are
    // filled in either way, so a refusal also tells the listener which request it answers.
    MediationAdInfo info = it != mUnits.end() ? it->second.info : MediationAdInfo{};
    info.adUnitIdentifier = adUnit;
    info.format = format;
    info.placement = placement;
    // A refusal is queued, so the listener hears it after ShowAd has returned; everything it needs
    // is captured by value.
    auto refuse = [this, info](MediationError::Code code, const char* message) {
        After(0, [this, info, code, message] {
            engine::ParamMap f = Params(info.format);
            f.Set("code", MediationError::CodeName(code));
            f.Set("message", message);
            Record("display_failed", f);
            const MediationError error{code, message};
            Callbacks(info.format).mDisplayFailed.Invoke(error, info);
        });
    };
    // Tested before the unit's own state, so an unloaded unit asked for during another ad reports
    // AlreadyShowing.
    if (mShow) return refuse(MediationError::Code::AlreadyShowing, "Another full-screen ad is on screen");
    if (it == mUnits.end() || it->second.format != format || it->second.state != UnitState::Ready)
        return refuse(MediationError::Code::NotReady, "No ad is loaded for this ad unit");

    it->second.state = UnitState::Showing;
    it->second.info.placement = placement;
    // Set before the failure path below, since FailDisplay does nothing without a current show.
    mShow = Show{adUnit, info};
    // Drawn only for a show that was not refused, so refusals do not shift the random sequence.
    const bool fails = std::uniform_real_distribution<double>(0.0, 1.0)(mRandom) < mSettings.displayFail;
    if (!mAdView.Get()) mAdView = MediationAdView::Build(mLook);
    MediationAdView* view = mAdView.Get();
    if (fails || !view) {
        After(0, [this] { FailDisplay(MediationError{MediationError::Code::DisplayFailed, "The ad could not be displayed"}); });
        return;
    }
    MediationAdView::Handlers handlers;
    handlers.clicked = [this] { ViewClicked(); };
    handlers.finished = [this] { ViewFinished(); };
    handlers.closed = [this] { ViewClosed(); };
    handlers.failed = [this] { FailDisplay(MediationError{MediationError::Code::DisplayFailed, "The ad stopped playing"}); };
    const double seconds = format == MediationAdFormat::Rewarded ? mSettings.rewardedSeconds : mSettings.interstitialSeconds;
    view->Open(format, info.networkName, seconds, std::move(handlers));
    After(0, [this] { Displayed(); });
}

void DesktopMediationSdk::Displayed() {
    // The ad can fail or close before this queued step runs; then it is not reported as displayed
    // and no revenue is paid.
    if (!mShow) return;
    // A copy, because mShow may be cleared while the listeners run.
    const MediationAdInfo info = mShow->info;
    TakeFocus();
    engine::ParamMap p = Params(info.format);
    p.Set("placement", info.placement);
    p.Set("network", info.networkName);
    p.Set("creative", info.creativeIdentifier);
    Record("displayed", p);
    Callbacks(info.format).mDisplayed.Invoke(info);
    // The impression is paid as soon as the ad is on screen.
    engine::ParamMap r = Params(info.format);
    r.Set("placement", info.placement);
    r.Set("network", info.networkName);
    r.Set("revenue", info.revenue);
    r.Set("currency", "USD");
    // The country stays empty until start-up has finished.
    r.Set("country", mInitialized ? mConfiguration.countryCode : std::string());
    Record("revenue_paid", r);
    Callbacks(info.format).mRevenuePaid.Invoke(info);
}

void DesktopMediationSdk::FailDisplay(MediationError error) {
    if (!mShow) return;
    const MediationAdInfo info = mShow->info;
    if (auto it = mUnits.find(mShow->adUnit); it != mUnits.end()) it->second.state = UnitState::Idle;
    // Cleared before the view closes: should closing call a handler, the handler finds no show and
    // returns, so the failure is not also reported as a normal close.
    mShow.reset();
    if (MediationAdView* view = mAdView.Get(); view && view->IsOpen()) view->Close();
    const bool thenHidden = mSettings.order == MediationSettings::Order::DisplayFailedThenHidden;
    After(0, [this, info, error, thenHidden] {
        // Does nothing when the ad failed before Displayed took the focus.
        GiveFocusBack();
        engine::ParamMap p = Params(info.format);
        p.Set("placement", info.placement);
        p.Set("code", MediationError::CodeName(error.code));
        p.Set("message", error.message);
        Record("display_failed", p);
        Callbacks(info.format).mDisplayFailed.Invoke(error, info);
        // Queued from inside a callback, so "hidden" comes in a later frame than "display_failed".
        if (thenHidden) After(0, [this, info] { RaiseHidden(info); });
    });
}

void DesktopMediationSdk::ViewClicked() {
    if (!mShow) return;
    // In this order clicks are only counted while the ad is open; ViewClosed reports them
    // afterwards.
    if (mSettings.order == MediationSettings::Order::ClickAfterHidden) {
        ++mShow->lateClicks;
        return;
    }
    const MediationAdInfo info = mShow->info;
    After(0, [this, info] { RaiseClicked(info); });
}

void DesktopMediationSdk::ViewFinished() {
    // Only a rewarded ad earns something by playing to its end.
    if (!mShow || mShow->info.format != MediationAdFormat::Rewarded) return;
    if (mSettings.order == MediationSettings::Order::RewardAfterHidden) {
        // Remembered until the ad closes. An ad closed before it finished never sets this, so it
        // gives no late reward.
        mShow->rewardDue = true;
        return;
    }
    const MediationAdInfo info = mShow->info;
    After(0, [this, info] { RaiseReward(info); });
}

void DesktopMediationSdk::ViewClosed() {
    if (!mShow) return;
    // The whole show is copied because mShow is cleared before the late reward and clicks are
    // queued from it.
    const Show show = *mShow;
    if (auto it = mUnits.find(show.adUnit); it != mUnits.end()) it->second.state = UnitState::Idle;
    mShow.reset();
    const MediationAdInfo info = show.info;
    // Queued first, so "hidden" precedes the late events even when lateSeconds is 0. Two counted
    // clicks then give two "clicked" events.
    After(0, [this, info] {
        GiveFocusBack();
        RaiseHidden(info);
    });
    if (show.rewardDue) After(mSettings.lateSeconds, [this, info] { RaiseReward(info); });
    for (int i = 0; i < show.lateClicks; ++i) After(mSettings.lateSeconds, [this, info] { RaiseClicked(info); });
}

void DesktopMediationSdk::TakeFocus() {
    // The flag pairs each loss of focus with one return, so a second call of either method sends
    // nothing.
    if (!mSettings.takesFocus || mFocusTaken) return;
    mFocusTaken = true;
    engine::World::SendApplicationFocus(false);
}

void DesktopMediationSdk::GiveFocusBack() {
    if (!mFocusTaken) return;
    mFocusTaken = false;
    engine::World::SendApplicationFocus(true);
}

void DesktopMediationSdk::RaiseHidden(const MediationAdInfo& info) {
    engine::ParamMap p = Params(info.format);
    p.Set("placement", info.placement);
    Record("hidden", p);
    Callbacks(info.format).mHidden.Invoke(info);
}

void DesktopMediationSdk::RaiseClicked(const MediationAdInfo& info) {
    engine::ParamMap p = Params(info.format);
    p.Set("placement", info.placement);
    Record("clicked", p);
    Callbacks(info.format).mClicked.Invoke(info);
}

void DesktopMediationSdk::RaiseReward(const MediationAdInfo& info) {
    const MediationReward reward{"reward", 1};
    engine::ParamMap p = Params(info.format);
    p.Set("placement", info.placement);
    p.Set("label", reward.label);
    p.Set("amount", reward.amount);
    Record("rewarded", p);
    Callbacks(info.format).mReward.Invoke(reward, info);
}

// ----- banner -----

void DesktopMediationSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    engine::ParamMap p = Params(MediationAdFormat::Banner);
    p.Set("position", position == BannerPosition::BottomCenter ? "bottom_center" : "top_center");
    // The entry may already exist, because setting a parameter or a colour makes one; the created
    // flag, not the entry, tells whether the banner was created.
    Banner& banner = mBanners[adUnit];
    if (banner.created) {
        p.Set("ignored", "already created");
        Record("banner_create", p);
        return;
    }
    Record("banner_create", p);
    if (position != BannerPosition::BottomCenter)
        engine::Log::Warning(std::string(kLog) + "the desktop shows banners at the bottom centre only");
    banner.created = true;
    // Loads at once although the banner is not shown yet, so an ad can be waiting when ShowBanner
    // is called.
    LoadBanner(adUnit);
}

void DesktopMediationSdk::LoadBanner(const std::string& adUnit) {
    Banner& banner = mBanners[adUnit];
    banner.stale = false;
    engine::ParamMap p = Params(MediationAdFormat::Banner);
    p.Set("personalised", Personalised());
    Record("load", p);
    // A new generation retires both the unfinished load and the refresh timer of the previous one.
    const std::uint64_t generation = ++banner.generation;
    After(DrawLatency(), [this, adUnit, generation] { FinishBannerLoad(adUnit, generation); });
}

void DesktopMediationSdk::FinishBannerLoad(const std::string& adUnit, std::uint64_t generation) {
    auto it = mBanners.find(adUnit);
    if (it == mBanners.end() || it->second.generation != generation) return;
    Banner& banner = it->second;
    if (const std::optional<MediationError> error = DrawLoadError()) {
        // A failed load leaves the ad of an earlier success in place, and the timer below tries
        // again.
        engine::ParamMap p = Params(MediationAdFormat::Banner);
        p.Set("code", MediationError::CodeName(error->code));
        p.Set("message", error->message);
        Record("load_failed", p);
        const MediationError copy = *error;
        Callbacks(MediationAdFormat::Banner).mLoadFailed.Invoke(adUnit, copy);
    } else {
        banner.info = DrawAd(adUnit, MediationAdFormat::Banner);
        banner.loaded = true;
        engine::ParamMap p = Params(MediationAdFormat::Banner);
        p.Set("network", banner.info.networkName);
        p.Set("creative", banner.info.creativeIdentifier);
        p.Set("revenue", banner.info.revenue);
        Record("loaded", p);
        const MediationAdInfo info = banner.info;
        Callbacks(MediationAdFormat::Banner).mLoaded.Invoke(info);
        // A banner that is not shown keeps the ad until ShowBanner presents it.
        if (banner.shown) PresentBanner(adUnit);
    }
    // The banner refreshes (or tries again) by itself while it is on screen.
    After(mSettings.bannerRefreshSeconds, [this, adUnit, generation] {
        auto b = mBanners.find(adUnit);
        if (b == mBanners.end() || b->second.generation != generation) return;
        if (b->second.shown) {
            LoadBanner(adUnit);
        } else {
            // A hidden banner does not load in the background. With a refresh of 30 seconds, a
            // banner loaded at 0 and hidden at 10 becomes stale at 30; shown again at 50, it
            // presents the old ad and starts a new load.
            b->second.stale = true;
        }
    });
}

void DesktopMediationSdk::PresentBanner(const std::string& adUnit) {
    Banner& banner = mBanners[adUnit];
    if (!mBannerView.Get()) mBannerView = MediationBannerView::Build(mLook);
    MediationBannerView* view = mBannerView.Get();
    if (!view) return;
    const MediationAdInfo info = banner.info;
    // The hash ties the headline to the creative, so presenting the same ad again shows the same
    // text.
    const std::string headline = kBannerHeadlines[std::hash<std::string>{}(info.creativeIdentifier) % std::size(kBannerHeadlines)];
    // The click handler holds its own copy of the ad, so a click names the ad that was presented.
    view->Present(headline, info.networkName, banner.adaptive, banner.background, [this, info] { RaiseClicked(info); });
    engine::ParamMap r = Params(MediationAdFormat::Banner);
    r.Set("placement", info.placement);
    r.Set("network", info.networkName);
    r.Set("revenue", info.revenue);
    r.Set("currency", "USD");
    r.Set("country", mInitialized ? mConfiguration.countryCode : std::string());
    // Revenue is reported at each presentation: the first, a refresh, and a show after hiding.
    Record("revenue_paid", r);
    Callbacks(MediationAdFormat::Banner).mRevenuePaid.Invoke(info);
}

void DesktopMediationSdk::SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) {
    engine::ParamMap p = Params(MediationAdFormat::Banner);
    p.Set("key", key);
    p.Set("value", value);
    Record("banner_set_extra_parameter", p);
    // Other keys are only recorded. The value must be exactly "true"; any other text turns
    // adaptive off. A banner in view changes at its next presentation.
    if (key == "adaptive_banner") mBanners[adUnit].adaptive = value == "true";
}

void DesktopMediationSdk::SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) {
    engine::ParamMap p = Params(MediationAdFormat::Banner);
    p.Set("r", static_cast<double>(color.r));
    p.Set("g", static_cast<double>(color.g));
    p.Set("b", static_cast<double>(color.b));
    p.Set("a", static_cast<double>(color.a));
    Record("banner_set_background_color", p);
    mBanners[adUnit].background = color;
}

void DesktopMediationSdk::ShowBanner(const std::string& adUnit) {
    Banner& banner = mBanners[adUnit];
    engine::ParamMap p = Params(MediationAdFormat::Banner);
    p.Set("adaptive", banner.adaptive);
    Record("banner_show", p);
    if (!banner.created) {
        engine::Log::Error(std::string(kLog) + "ShowBanner before CreateBanner; nothing is shown");
        return;
    }
    if (banner.shown) return;
    banner.shown = true;
    // With no ad loaded yet, setting shown is enough: FinishBannerLoad presents the ad when it
    // arrives.
    if (banner.loaded) PresentBanner(adUnit);
    if (banner.stale) LoadBanner(adUnit);
}

void DesktopMediationSdk::HideBanner(const std::string& adUnit) {
    Record("banner_hide", Params(MediationAdFormat::Banner));
    auto it = mBanners.find(adUnit);
    if (it == mBanners.end()) return;
    // A load under way goes on and its ad is kept, but with shown off it is not presented.
    it->second.shown = false;
    if (MediationBannerView* view = mBannerView.Get()) view->Withdraw();
}

void DesktopMediationSdk::ShowMediationDebugger() {
    Record("show_debugger", engine::ParamMap());
    // The last figure counts ads drawn for full-screen units and banners together.
    engine::Log::Info(std::string(kLog) + "mediation debugger: " + std::to_string(mUnits.size()) + " full-screen ad units, " +
                      std::to_string(mBanners.size()) + " banners, " + std::to_string(mCreatives) + " ads loaded");
}

// The engine's reset (tests, tools) drops the observer of mediation calls.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
