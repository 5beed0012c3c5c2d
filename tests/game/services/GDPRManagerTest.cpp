/*
 * Drives GDPRManager through consent reports, popup answers and timeouts, and checks what is
 * stored in PlayerPrefs and what consent reaches the mediation SDK. A recording SDK and a
 * hand-answered popup stand at the two ends, so a test can stop between showing the popup and
 * answering it. The manager's state is static and the acceptance outlives a Reset through its
 * stored key, which is why tests clear preferences, manager state and recorded calls separately.
 * The last test covers the tracking manager, which removes itself on this platform.
 */
#include "services/GDPRManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinMaxAdsProvider.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/startup/StartupFixture.h"
#include "game/state/GlobalGameData.h"
#include "sdk/mediation/RecordingMediationSdk.h"
#include "services/ATTManager.h"

namespace {

using brenlow::GDPRManager;
using brenlow::GDPRShowTypes;
using brenlow::game::GlobalGameData;

/// A consent popup that the test answers.
class PopupDouble : public engine::Behaviour, public brenlow::services::IConsentPopup {
public:
    int shows = 0;
    int fronts = 0;
    std::function<void(bool)> onHide;
    // Runs the callback before returning, so no frame has to pass before whatever waits for it
    // goes on.
    void BringToFront(std::function<void()> done) override {
        ++fronts;
        if (done) done();
    }
    void Show(std::function<void(bool)> hide) override {
        ++shows;
        onHide = std::move(hide);
    }
    // The callback is moved out and the member cleared before the call, so a second Answer does
    // nothing, and a Show made from inside the callback keeps the new callback it stores.
    void Answer(bool accepted) {
        auto hide = std::move(onHide);
        onHide = nullptr;
        if (hide) hide(accepted);
    }
};

class GDPRManagerTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteCatalogue(20);
        fake = std::make_shared<sdk::RecordingMediationSdk>();
        // The provider and the fixture share this object, which lets the tests read the calls the
        // manager causes.
        brenlow::ads::ApplovinMaxAdsProvider::SetSdk(fake);
        popup = engine::GameObject::Create("Popup")->AddComponent<PopupDouble>();
        GDPRManager::SetConsentPopup(popup);
    }
    void TearDown() override {
        StartupFixture::TearDown();
        // The waits below run many seconds of frames; later programs' timings start from zero again.
        engine::Time::Reset();
    }
    // Writes a config with the switch as 1 or 0 and loads it. The file has to exist before
    // InitState, and the level is set last so that loading cannot replace it.
    void Configure(bool showOnFinishLevel1, int level) {
        GlobalGameData::ResetState();
        WriteConfig(std::string(R"({"ConfigVersion": 1, "MaxLoopLevel": 20, "CohortMainParamsCount": 3, "GDPRPopupShowOnFinishLevel1": )") +
                    (showOnFinishLevel1 ? "1" : "0") + R"(, "ParamsOnStart": {"hintCount": 3}})");
        InitState();
        GlobalGameData::SetLevel(level);
    }
    static bool Stored(std::string_view key) { return engine::PlayerPrefs::HasKey(std::string(key)); }
    static void Store(std::string_view key) { engine::PlayerPrefs::SetInt(std::string(key), 1); }
    // Counts only set_consent calls whose flag is true, so a passed refusal would not show up. The
    // total runs from the last Clear of the fake.
    int ConsentsPassed() const {
        int n = 0;
        for (const auto& c : fake->Calls()) n += c.name == "set_consent" && c.flag ? 1 : 0;
        return n;
    }

    std::shared_ptr<sdk::RecordingMediationSdk> fake;
    PopupDouble* popup = nullptr;
};

TEST_F(GDPRManagerTest, TheSdksReportSettlesTheStateAndStoresWhatItSays) {
    GDPRManager::SetNeedShowGDPR();
    EXPECT_TRUE(GDPRManager::Inited);
    EXPECT_TRUE(Stored(GDPRManager::SAVEDATA_NEED_SHOW_GDPR));
    // Needing the popup passes nothing on while no acceptance is stored. The fake is not cleared
    // in this test, so the counts are running totals: 0 here, then 1, 2, 3 and still 3 at the end.
    EXPECT_EQ(ConsentsPassed(), 0);
    // Consent does not apply now, but the popup was needed before: consent is passed, nothing is accepted.
    GDPRManager::SetAccepted();
    EXPECT_FALSE(Stored(GDPRManager::SAVEDATA_GDPR_ACCEPTED));
    EXPECT_EQ(ConsentsPassed(), 1);

    // With the need-show key gone, the same SetAccepted call now stores the acceptance as well as
    // passing consent.
    engine::PlayerPrefs::DeleteAll();
    GDPRManager::Reset();
    GDPRManager::SetAccepted();
    EXPECT_TRUE(GDPRManager::Inited);
    EXPECT_TRUE(Stored(GDPRManager::SAVEDATA_GDPR_ACCEPTED));
    EXPECT_EQ(ConsentsPassed(), 2);

    // Consent applies, and the player accepted in an earlier run: the acceptance is passed on at once.
    GDPRManager::Reset();
    GDPRManager::SetNeedShowGDPR();
    EXPECT_EQ(ConsentsPassed(), 3);

    GDPRManager::Reset();
    // Settles the state without passing consent, so the total stays at 3 even though an acceptance
    // is stored.
    GDPRManager::SetAcceptedForNow();
    EXPECT_TRUE(GDPRManager::Inited);
    EXPECT_EQ(ConsentsPassed(), 3);
}

TEST_F(GDPRManagerTest, TheConsentStepShowsThePopupOnlyWhenTheRulesSayAndAnswersTrueOnlyForAnAcceptance) {
    enum Kept { None, NeedShow, Accepted };
    struct Case {
        const char* name;
        Kept stored;
        bool showOnFinishLevel1;
        int level;
        GDPRShowTypes type;
        bool popup;
        bool answer;   // when the popup is not shown; a shown popup is accepted
        int consents;  // consent passed on
    };
    // A stored acceptance answers true without a popup, and no stored key answers false. With
    // need-show stored, the switch decides the moment: on, the popup comes after level 1 or at a
    // start at level 5; off, it comes at the start and not after a level.
    const Case cases[] = {
        {"accepted before", Accepted, true, 1, GDPRShowTypes::OnGameStart, false, true, 1},
        {"accepted before, after a level", Accepted, true, 3, GDPRShowTypes::OnFinishLevel, false, true, 1},
        {"state never reported", None, true, 1, GDPRShowTypes::OnGameStart, false, false, 0},
        {"state never reported, after a level", None, false, 2, GDPRShowTypes::OnFinishLevel, false, false, 0},
        {"switch on: not at the first start", NeedShow, true, 1, GDPRShowTypes::OnGameStart, false, false, 0},
        {"switch on: after level 1", NeedShow, true, 1, GDPRShowTypes::OnFinishLevel, true, true, 1},
        {"switch on: not after a later level", NeedShow, true, 2, GDPRShowTypes::OnFinishLevel, false, false, 0},
        {"switch on: at a later start", NeedShow, true, 5, GDPRShowTypes::OnGameStart, true, true, 1},
        {"switch off: at the start", NeedShow, false, 1, GDPRShowTypes::OnGameStart, true, true, 1},
        {"switch off: never after a level", NeedShow, false, 1, GDPRShowTypes::OnFinishLevel, false, false, 0},
    };
    for (const Case& c : cases) {
        // Wiped for each row, because an acceptance stored by one row would otherwise answer for
        // the next.
        engine::PlayerPrefs::DeleteAll();
        Configure(c.showOnFinishLevel1, c.level);
        // Keys are written directly, as an earlier run would have left them, without going through
        // the manager.
        if (c.stored == NeedShow) Store(GDPRManager::SAVEDATA_NEED_SHOW_GDPR);
        if (c.stored == Accepted) Store(GDPRManager::SAVEDATA_GDPR_ACCEPTED);
        // Cleared after Configure, so only calls made from ShowGDPR onwards are counted.
        fake->Clear();
        popup->shows = 0;
        std::vector<bool> answers;
        GDPRManager::ShowGDPR(c.type, [&](bool a) { answers.push_back(a); });
        EXPECT_EQ(popup->shows, c.popup ? 1 : 0) << c.name;
        if (c.popup) {
            EXPECT_TRUE(answers.empty()) << c.name << ": answered before the player did";
            EXPECT_EQ(ConsentsPassed(), 0) << c.name << ": consent passed before the player accepted";
            popup->Answer(true);
            EXPECT_TRUE(Stored(GDPRManager::SAVEDATA_GDPR_ACCEPTED)) << c.name;
        }
        // Comparing with a one-element list also catches a callback that runs twice or not at all.
        // For "switch on: after level 1" the list is empty until Answer(true), then holds one
        // true, with one consent passed.
        EXPECT_EQ(answers, std::vector<bool>{c.popup || c.answer}) << c.name;
        EXPECT_EQ(ConsentsPassed(), c.consents) << c.name;
    }
}

TEST_F(GDPRManagerTest, APlayerWhoAcceptedOnceIsNeverAskedAgain) {
    Configure(false, 1);
    Store(GDPRManager::SAVEDATA_NEED_SHOW_GDPR);
    // A null callback is allowed: the popup is still shown and its answer still stored.
    GDPRManager::ShowGDPR(GDPRShowTypes::OnGameStart, nullptr);
    ASSERT_EQ(popup->shows, 1);
    EXPECT_EQ(popup->fronts, 1) << "the popup is brought over the start-up screen";
    popup->Answer(true);
    for (auto type : {GDPRShowTypes::OnGameStart, GDPRShowTypes::OnFinishLevel, GDPRShowTypes::OnGameStart}) {
        bool answer = false;
        GDPRManager::ShowGDPR(type, [&](bool a) { answer = a; });
        EXPECT_TRUE(answer);
    }
    EXPECT_EQ(popup->shows, 1);
    // One consent comes from the popup's answer and one from each of the three later steps, which
    // makes 4.
    EXPECT_EQ(ConsentsPassed(), 4) << "consent is passed at every step";
}

TEST_F(GDPRManagerTest, WithoutAPopupTheStepAnswersFalseWithOneLine) {
    Configure(false, 1);
    Store(GDPRManager::SAVEDATA_NEED_SHOW_GDPR);
    // The manager still has this popup registered when its object is destroyed. The fixture's
    // pointer must not be used after this line.
    engine::DestroyImmediate(popup->GetGameObject());
    // Optional, so that an answer of false can be told from no answer.
    std::optional<bool> answer;
    GDPRManager::ShowGDPR(GDPRShowTypes::OnGameStart, [&](bool a) { answer = a; });
    EXPECT_EQ(answer, false);
    EXPECT_EQ(CountLines("[GDPRManager] the consent popup is missing"), 1);
}

TEST_F(GDPRManagerTest, TheStartUpWaitsForTheConsentStateAtMostFiveSeconds) {
    // The popup double serves here only as a behaviour that can run a routine.
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* behaviour = host->AddComponent<PopupDouble>();
    struct Case {
        std::optional<double> reportAt;  // seconds; none: never
        double endsAt;
        bool warned;
    };
    // The rows are a report after one second, no report at all, and a report made before the wait
    // begins. Only the second reaches the limit and logs the warning.
    const Case cases[] = {{1.0, 1.0, false}, {std::nullopt, GDPRManager::ConsentWaitSeconds, true}, {0.0, 0.0, false}};
    for (const Case& c : cases) {
        GDPRManager::Reset();
        // Log lines add up across the rows, so the count before the wait is subtracted later.
        const int warnings = CountLines("[GDPRManager] the consent state is still unknown after 5 s");
        if (c.reportAt && *c.reportAt == 0) GDPRManager::SetNeedShowGDPR();
        bool ended = false;
        // The flag goes in as a parameter because a coroutine copies its parameters into its own
        // frame, while captures would stay in the lambda object.
        auto wait = [](bool* flag) -> engine::Routine {
            co_await GDPRManager::WaitUntilInited();
            *flag = true;
        };
        const double start = engine::Time::RealtimeSinceStartup();
        behaviour->StartRoutine(wait(&ended));
        // A wait that finishes inside StartRoutine counts as ending at 0; -1 means still waiting.
        double endedAt = ended ? 0 : -1;
        // At sixty frames a second this allows eight seconds, enough to pass the five-second limit
        // yet still end if the wait never does.
        for (int f = 0; f < 8 * 60 && endedAt < 0; ++f) {
            // The small tolerance keeps rounding in the summed frame times from delaying the
            // report by a frame.
            if (c.reportAt && engine::Time::RealtimeSinceStartup() - start >= *c.reportAt - 1e-9) GDPRManager::SetAccepted();
            engine::FrameLoop::RunFrames(1);
            if (ended) endedAt = engine::Time::RealtimeSinceStartup() - start;
        }
        ASSERT_GE(endedAt, 0);
        EXPECT_NEAR(endedAt, c.endsAt, 0.05);
        // Holds after the timeout too: giving up settles the state, so a later wait has nothing to
        // wait for.
        EXPECT_TRUE(GDPRManager::Inited);
        EXPECT_EQ(CountLines("[GDPRManager] the consent state is still unknown after 5 s") - warnings, c.warned ? 1 : 0);
    }
}

TEST_F(GDPRManagerTest, TheTrackingManagerRemovesItsPopupAndItselfOnThisPlatform) {
    engine::GameObject* context = engine::GameObject::Create("ATTContextPopup");
    engine::GameObject* root = engine::GameObject::Create("Root");
    // The parent is inactive while the component is added, so contextScreenPopup is already set
    // when activation starts the manager.
    root->SetActive(false);
    auto* att = engine::GameObject::Create("ATTManager", root->GetTransform())->AddComponent<brenlow::services::ATTManager>();
    att->contextScreenPopup = context;
    engine::Ref<engine::GameObject> managerObject(att->GetGameObject());
    engine::Ref<engine::GameObject> popupObject(context);
    root->SetActive(true);
    // One frame lets the removals take effect before the references are read.
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(managerObject.Get());
    EXPECT_FALSE(popupObject.Get());
    bool done = false;
    // With the manager object gone, the static call still runs its callback, and does so before
    // returning, so start-up is not held up.
    brenlow::services::ATTManager::InitATT([&] { done = true; });
    EXPECT_TRUE(done);
}

}  // namespace
