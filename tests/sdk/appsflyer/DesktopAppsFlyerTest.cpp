#include "sdk/appsflyer/DesktopAppsFlyer.h"

#include <memory>
#include <string>
#include <vector>

#include "../delivery/StandInFixture.h"
#include "engine/app/Application.h"
#include "sdk/appsflyer/AppsFlyer.h"

using sdk::AppsFlyerSettings;
using sdk::DesktopAppsFlyer;

namespace {

const std::string kDevKey = "tBAiDngspffIr1opJzSECRT";  // 23 characters: one too many
// The same text without its last letter: 22 characters, the length the start accepts.
const std::string kGoodKey = "tBAiDngspffIr1opJzSECR";

class DesktopAppsFlyerTest : public standin_test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        DesktopAppsFlyer::SetObserver([this](const sdk::ServiceRecord& r) { seen.push_back(r); });
    }
    // Subscribes to the answer before the object is handed out, so a test cannot miss one. The
    // start delay defaults to half a second; tests that do not care about timing pass 0 and still
    // need a Run before the answer comes.
    std::unique_ptr<DesktopAppsFlyer> Make(double startDelay = 0.5) {
        AppsFlyerSettings s;
        s.startDelay = startDelay;
        auto af = std::make_unique<DesktopAppsFlyer>(s, Outbox().string());
        af->OnStartResponseEvent().Add(this, [this](bool ok) { answers.push_back(ok); });
        return af;
    }
    std::filesystem::path Outbox() const { return dir / "appsflyer_outbox.jsonl"; }

    std::vector<sdk::ServiceRecord> seen;
    std::vector<bool> answers;
};

TEST_F(DesktopAppsFlyerTest, TheStartIsAnsweredAfterItsDelayAndEventsBeforeItGoAfterTheAnswerInOrder) {
    auto af = Make(0.5);
    af->SetIsDebug(false);
    af->InitSDK(kGoodKey, "quarrow");
    af->StartSDK();
    af->SendEvent("playtime_650", {});
    af->SendEvent("level", {{"n", "5"}});
    EXPECT_FALSE(af->IsStarted());
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_EQ(af->HeldEvents(), 2u);
    // 0.4 stays under the delay of 0.5, and the further 0.2 brings the total to 0.6.
    Run(0.4);
    EXPECT_TRUE(answers.empty());
    Run(0.2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(af->IsStarted());
    EXPECT_EQ(Calls(seen), (std::vector<std::string>{"set_debug", "init", "start", "started", "event:playtime_650", "event:level"}));
    // Indexes follow the list above: 3 is the "started" record and 5 the "level" event.
    EXPECT_EQ(seen[3].Params.GetBool("ok"), true);
    EXPECT_EQ(seen[5].Params.GetString("n"), "5");
    af->SendEvent("playtime_1150", {});
    EXPECT_EQ(seen.back().Name, "playtime_1150") << "after the start an event goes at once";
    EXPECT_EQ(Calls(Lines(Outbox())), Calls(seen));
}

TEST_F(DesktopAppsFlyerTest, AMalformedKeyOrNoInitialisationIsAnsweredFalseAndEventsKeepWaiting) {
    struct Case {
        const char* what;
        bool init;
        std::string key;
        std::string appId;
    };
    const Case cases[] = {
        {"a key of 23 characters", true, kDevKey, "quarrow"},
        {"an empty key", true, "", "quarrow"},
        {"no application identifier", true, kGoodKey, ""},
        {"no InitSDK at all", false, "", ""},
    };
    for (const Case& c : cases) {
        seen.clear();
        answers.clear();
        // Each case sends an event that stays held, and held events survive the object, so the
        // folder is emptied to keep them out of the next case.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto af = Make(0);
        if (c.init) af->InitSDK(c.key, c.appId);
        af->StartSDK();
        Run(0.05);
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.what;
        EXPECT_FALSE(af->IsStarted()) << c.what;
        // Sent after the failed answer: a false result must not open the way for events.
        af->SendEvent("playtime_650", {});
        for (const auto& r : seen) EXPECT_NE(r.Call, "event") << c.what;
    }
}

TEST_F(DesktopAppsFlyerTest, EventsAcceptedBeforeAStartThatNeverCameAreSentByTheNextProcess) {
    InADyingProcess([this] {
        // Released from its unique_ptr so that no destructor runs before the child dies.
        auto* af = Make(0).release();
        af->InitSDK(kGoodKey, "quarrow");
        af->SendEvent("playtime_650", {});
        af->SendEvent("playtime_1150", {});
    });
    auto af = Make(0);
    // Both events are back before InitSDK is called, so loading them needs no key.
    EXPECT_EQ(af->HeldEvents(), 2u);
    af->InitSDK(kGoodKey, "quarrow");
    af->StartSDK();
    Run(0.05);
    EXPECT_EQ(Calls(seen), (std::vector<std::string>{"init", "start", "started", "event:playtime_650", "event:playtime_1150"}));
}

TEST_F(DesktopAppsFlyerTest, TheKeyAndTheIdentifierAreWrittenNowhere) {
    {
        auto af = Make(0);
        af->InitSDK(kGoodKey, "com.example.secret.app");
        af->StartSDK();
        af->SendEvent("playtime_650", {});
        Run(0.05);
    }
    const std::string all = AllFiles();
    // Without this the searches below would pass on an empty folder.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.find(kGoodKey), std::string::npos);
    EXPECT_EQ(all.find("com.example.secret.app"), std::string::npos);
    for (const auto& l : log) EXPECT_EQ(l.find(kGoodKey), std::string::npos) << l;
}

TEST_F(DesktopAppsFlyerTest, TheSlotMakesADesktopStandInOnFirstUseAndTakesAnother) {
    // Must come before the first Current(), which builds the default object, so that its files
    // land in the test's folder.
    engine::Application::SetPersistentDataPath(dir.string());
    sdk::IAppsFlyer& first = sdk::AppsFlyer::Current();
    EXPECT_NE(dynamic_cast<DesktopAppsFlyer*>(&first), nullptr);
    EXPECT_EQ(&sdk::AppsFlyer::Current(), &first);
    auto other = std::make_shared<DesktopAppsFlyer>(AppsFlyerSettings(), (dir / "other.jsonl").string());
    sdk::AppsFlyer::Set(other);
    EXPECT_EQ(&sdk::AppsFlyer::Current(), other.get());
    // The slot is static and outlasts this test, so it is not left holding an object whose files
    // lie in the test's folder.
    sdk::AppsFlyer::Set(nullptr);
}

}  // namespace
