/*
 * Drives DesktopFirebase frame by frame and checks when the dependency check is answered and which
 * events are let through. The fixture registers a static observer before a test builds an
 * instance, so service records land in seen while the check's callbacks land in answers; the tests
 * compare these lists, and in one case the outbox file as well. An event goes through after three
 * steps in order: ask for the check, run frames until it is answered as usable, then switch
 * collection on.
 */
#include "sdk/firebase/DesktopFirebase.h"

#include <memory>
#include <string>
#include <vector>

#include "../delivery/StandInFixture.h"
#include "sdk/firebase/FirebaseAnalyticsNames.h"

using sdk::DependencyStatus;
using sdk::DesktopFirebase;
using sdk::FirebaseParameter;
using sdk::FirebaseSettings;

namespace {

class DesktopFirebaseTest : public standin_test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        // The observer is set on the class and not on an instance, so it hears whichever
        // DesktopFirebase a test builds later. It captures this, so the fixture must outlive the
        // calls made to it.
        DesktopFirebase::SetObserver([this](const sdk::ServiceRecord& r) { seen.push_back(r); });
    }
    std::unique_ptr<DesktopFirebase> Make(bool usable, double delay = 0.5) {
        FirebaseSettings s;
        s.usable = usable;
        s.checkDelay = delay;
        return std::make_unique<DesktopFirebase>(s, Outbox().string());
    }
    std::filesystem::path Outbox() const { return dir / "firebase_outbox.jsonl"; }
    // Tags each answer with its caller, for example "a:Available", so that one list shows both who
    // was answered and in what order.
    void Check(DesktopFirebase& fb, const std::string& tag) {
        fb.CheckAndFixDependenciesAsync([this, tag](DependencyStatus s) {
            answers.push_back(tag + ":" + std::string(sdk::DependencyStatusName(s)));
        });
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& r : seen)
            if (r.Call == "event") out.push_back(r.Name);
        return out;
    }

    std::vector<sdk::ServiceRecord> seen;
    std::vector<std::string> answers;
};

TEST_F(DesktopFirebaseTest, TheCheckIsAnsweredAfterItsDelayToEveryCallerAndLaterOnesAtTheNextFrame) {
    for (const bool usable : {true, false}) {
        answers.clear();
        seen.clear();
        const std::string status = usable ? "Available" : "UnavailableMissing";
        auto fb = Make(usable, 0.5);
        Check(*fb, "a");
        Check(*fb, "b");
        // 0.45 s stays short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and
        // passes it.
        Run(0.45);
        EXPECT_TRUE(answers.empty());
        Run(0.1);
        EXPECT_EQ(answers, (std::vector<std::string>{"a:" + status, "b:" + status}));
        Check(*fb, "c");
        EXPECT_EQ(answers.size(), 2u) << "not inside the call";
        Run(1.0 / 60);
        EXPECT_EQ(answers.back(), "c:" + status);
        // Three requests but one "dependencies" record: a and b share the check that was running,
        // and c is answered from its result. That puts the status at index 2.
        EXPECT_EQ(Calls(seen), (std::vector<std::string>{"check_dependencies", "check_dependencies", "dependencies",
                                                         "check_dependencies"}))
            << "one check for the callers of one run";
        EXPECT_EQ(seen[2].Params.GetString("status"), status);
    }
}

TEST_F(DesktopFirebaseTest, EventsGoOnlyWithAUsableDeviceAndCollectionSwitchedOn) {
    auto fb = Make(true, 0.1);
    // Dropped because no check has been answered yet. The event after the check is dropped too,
    // since collection is still off, which makes the two that DroppedEvents reports below.
    fb->LogEvent("early");
    Check(*fb, "x");
    Run(0.2);
    fb->LogEvent("collection_off");
    EXPECT_TRUE(EventNames().empty());
    fb->SetAnalyticsCollectionEnabled(true);
    fb->LogEvent("playtime_650");
    fb->LogEvent("custom_ad_view", {FirebaseParameter{"count", std::int64_t{5}}});
    using Names = sdk::FirebaseAnalyticsNames;
    fb->LogEvent(std::string(Names::EventPurchase), {{std::string(Names::ParameterValue), 0.004},
                                                     {std::string(Names::ParameterCurrency), std::string("USD")},
                                                     {std::string(Names::ParameterAdUnitName), std::string("8955011ea2482809")},
                                                     {std::string(Names::ParameterLocation), std::string("US")}});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"playtime_650", "custom_ad_view", "purchase"}));
    EXPECT_EQ(fb->DroppedEvents(), 2);
    const auto& purchase = seen.back();
    EXPECT_EQ(purchase.Params.GetDouble("value"), 0.004);
    EXPECT_EQ(purchase.Params.GetString("currency"), "USD");
    EXPECT_EQ(purchase.Params.GetString("location_id"), "US");
    // The parameter stays in the record but its value is replaced by this marker, so a reader can
    // tell that it was sent.
    EXPECT_EQ(purchase.Params.GetString("ad_unit_name"), "(not written)");
    EXPECT_EQ(seen[seen.size() - 2].Params.GetInt("count"), 5);
    EXPECT_EQ(AllFiles().find("8955011ea2482809"), std::string::npos) << "the ad unit id is written nowhere";
    // The outbox must hold the same calls in the same order as the observer heard.
    EXPECT_EQ(Calls(Lines(Outbox())), Calls(seen));
}

TEST_F(DesktopFirebaseTest, AnUnusableDeviceRefusesEverythingWithOneLine) {
    auto fb = Make(false, 0);
    Check(*fb, "x");
    Run(0.05);
    fb->SetAnalyticsCollectionEnabled(true);
    fb->LogEvent("playtime_650");
    fb->LogEvent("playtime_1150");
    // Switching collection on has no effect once the device was found unusable.
    EXPECT_FALSE(fb->CollectionEnabled());
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(Calls(seen), (std::vector<std::string>{"check_dependencies", "dependencies"}));
    int lines = 0;
    // Two events are refused, yet the log may carry a single line with this tag.
    for (const auto& l : log) lines += l.find("[FirebaseSdk]") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(DesktopFirebaseTest, EventsAcceptedByAProcessThatDiedAreSentOnceCollectionIsOnAgain) {
    InADyingProcess([this] {
        // release() gives up ownership, so no destructor runs when the lambda returns and nothing
        // gets an orderly shutdown.
        auto* fb = Make(true, 0).release();
        Check(*fb, "x");
        Run(0.05);
        fb->SetAnalyticsCollectionEnabled(true);
        // The line is written; the queue forgets it on its writer thread, which may not get there.
        fb->LogEvent("sent_before_death");
    });
    // Built on the same outbox path as the instance in the dying process, so it meets whatever
    // that one left behind.
    auto fb = Make(true, 0);
    Check(*fb, "x");
    Run(0.05);
    fb->SetAnalyticsCollectionEnabled(true);
    fb->LogEvent("after");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"after"}) << "what reached the service is not sent twice";
}

}  // namespace
