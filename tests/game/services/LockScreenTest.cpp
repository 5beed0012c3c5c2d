#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "services/InternetChecker.h"
#include "tests/game/services/ServicesFixture.h"
#include "ui/BaseScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace services_test {
namespace {

using brenlow::game::GlobalGameData;
using brenlow::services::InternetChecker;
using brenlow::ui::CheckInternetWarningScreen;
using brenlow::ui::NeedLoadLevelScreen;
using quarrow::test::Fault;

constexpr const char* kLockKey = "savedata_internetcheck_was_locked";

std::string ReadSettingsFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The connectivity lock on (3 levels a session, 10 s after the first launch), a probe to the loopback
/// server's "/echo", the interface with both lock screens, and the game state set up.
class LockScreenTest : public ServicesFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        mFrame = 0.05;
        engine::Clock::UseSimulated(638000000000000000LL);
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        brenlow::ui::BaseScreen::ClearActivePopups();
        mServer->SetContent("/echo", "ok");
        const fs::path platform = mRoot / "package/assets/platforms/android";
        fs::create_directories(platform);
        fs::copy(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/diffs", platform / "diffs",
                 fs::copy_options::recursive);
        nlohmann::json config = nlohmann::json::parse(
            ReadFile(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/GameConfig.json"));
        config["LockGameIfNoInternetFeature"] = {{"Active", 1}, {"StartAfterSeconds", 10}, {"AvailableLevelsCountPerSession", 3}};
        std::ofstream(platform / "GameConfig.json") << config.dump();
        InitState();

        const auto canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        mObjects.push_back(canvas.root);
        mNeedLoad = canvas.Get<NeedLoadLevelScreen>();
        mWarning = canvas.Get<CheckInternetWarningScreen>();
        engine::GameObject* go = engine::GameObject::Create("InternetChecker");
        go->SetActive(false);
        go->AddComponent<InternetChecker>()->echoServer = mServer->Url("/echo");
        go->SetActive(true);
        mObjects.push_back(go);
    }
    void TearDown() override {
        for (engine::GameObject* go : mObjects) engine::DestroyImmediate(go);
        brenlow::ui::BaseScreen::ClearActivePopups();
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        ServicesFixture::TearDown();
    }

    void InitState() {
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }));
        ASSERT_EQ(GlobalGameData::ConfigError(), "");
    }
    // Takes the network away (or back) and waits for the probe to say so.
    void SetOnline(bool online) {
        if (online)
            mServer->ClearFaults();
        else
            mServer->SetFault("/echo", Fault::NotFound());
        InternetChecker::CheckInternetConnectionImmediate();
        ASSERT_TRUE(RunUntil([online] { return InternetChecker::InternetAvailable() == online; }));
    }
    // The lock of the screen under test (the need-load popup's lock form or the warning screen).
    brenlow::ui::BaseScreen* Screen() const {
        return GetParam() ? static_cast<brenlow::ui::BaseScreen*>(mWarning) : mNeedLoad;
    }
    engine::Button* OK() const { return GetParam() ? mWarning->okBtn.Get() : mNeedLoad->okBtn.Get(); }
    void Lock(std::function<void()> done) {
        if (GetParam())
            mWarning->Show(std::move(done));
        else
            mNeedLoad->ShowFake(std::move(done));
    }
    bool Up() const { return Screen()->GetGameObject()->ActiveSelf(); }
    bool WindowIn() const {
        return Up() && !Screen()->IsAnimating() && Screen()->windowRt.Get()->LocalScale().x > 0.999f;
    }

    NeedLoadLevelScreen* mNeedLoad = nullptr;
    CheckInternetWarningScreen* mWarning = nullptr;
    std::vector<engine::GameObject*> mObjects;
};

// Three wins offline pass; the fourth level locks; a restart locks at once from the stored key.
TEST_P(LockScreenTest, LocksAfterThreeWinsOfflineAndAgainAtOnceAfterARestart) {
    RunFor(11);
    SetOnline(false);
    for (int wins = 0; wins < 3; ++wins) {
        GlobalGameData::LevelsPerSessionFinished = wins;
        bool passed = false;
        Lock([&passed] { passed = true; });
        EXPECT_TRUE(passed) << wins << " wins";
        EXPECT_FALSE(Up());
    }
    GlobalGameData::LevelsPerSessionFinished = 3;
    bool unlocked = false;
    Lock([&unlocked] { unlocked = true; });
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(Up());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kLockKey, 0), 1);

    // A restart: the session's count starts again, the stored key locks the first level.
    for (engine::GameObject* go : mObjects) engine::DestroyImmediate(go);
    mObjects.clear();
    brenlow::ui::BaseScreen::ClearActivePopups();
    brenlow::game::RoutinerInstance::ClearAll();
    GlobalGameData::ResetState();
    InitState();
    EXPECT_EQ(GlobalGameData::LevelsPerSessionFinished, 0);
    const auto canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
    mObjects.push_back(canvas.root);
    mNeedLoad = canvas.Get<NeedLoadLevelScreen>();
    mWarning = canvas.Get<CheckInternetWarningScreen>();
    engine::GameObject* go = engine::GameObject::Create("InternetChecker");
    go->SetActive(false);
    go->AddComponent<InternetChecker>()->echoServer = mServer->Url("/echo");
    go->SetActive(true);
    mObjects.push_back(go);
    ASSERT_TRUE(RunUntil([] { return !InternetChecker::InternetAvailable(); }));
    unlocked = false;
    Lock([&unlocked] { unlocked = true; });
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(Up());
}

TEST_P(LockScreenTest, NeverLocksBeforeStartAfterSecondsHavePassed) {
    SetOnline(false);
    GlobalGameData::LevelsPerSessionFinished = 5;
    const std::int64_t install = GlobalGameData::GetInstallDate();
    for (const double after : {0.0, 5.0, 9.9}) {
        while (engine::Clock::UtcNowTicks() < install + static_cast<std::int64_t>(after * 1e7)) RunFor(0.05);
        ASSERT_LT(engine::Clock::UtcNowTicks(), install + 100000000LL);
        bool passed = false;
        Lock([&passed] { passed = true; });
        EXPECT_TRUE(passed) << after << " s after the first launch";
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(kLockKey));
    }
    while (engine::Clock::UtcNowTicks() < install + 100000000LL) RunFor(0.05);
    bool passed = false;
    Lock([&passed] { passed = true; });
    EXPECT_FALSE(passed);
    EXPECT_TRUE(Up());
}

// The network coming back changes nothing until OK; OK offline brings the window back; OK online lifts
// the lock, deletes the key and lets the caller go on.
TEST_P(LockScreenTest, OnlyARecheckStartedByOKLiftsTheLock) {
    RunFor(11);
    SetOnline(false);
    GlobalGameData::LevelsPerSessionFinished = 3;
    bool unlocked = false;
    Lock([&unlocked] { unlocked = true; });
    ASSERT_TRUE(RunUntil([this] { return WindowIn(); }));

    OK()->onClick.Invoke();
    EXPECT_FALSE(OK()->interactable);
    ASSERT_TRUE(RunUntil([this] { return WindowIn() && OK()->interactable; }));
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kLockKey, 0), 1);

    SetOnline(true);
    RunFor(12);
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(Up());

    OK()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&unlocked] { return unlocked; }));
    EXPECT_FALSE(Up());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kLockKey));

    // Online with the conditions met: no lock, and a stale key is dropped.
    engine::PlayerPrefs::SetInt(kLockKey, 1);
    bool passed = false;
    Lock([&passed] { passed = true; });
    EXPECT_TRUE(passed);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kLockKey));
}

INSTANTIATE_TEST_SUITE_P(Screens, LockScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CheckInternetWarningScreen" : "NeedLoadLevelScreen";
                         });

// The probe address: https anywhere, plain http to this machine only, or a file of the package.
TEST(LockProbeAddressTest, EchoServerAcceptsSecureLoopbackAndFileAddressesOnly) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"https://example.com", true},          {"http://127.0.0.1:8080/echo", true},
        {"http://localhost:9", true},           {"http://[::1]:8080", true},
        {"file:///opt/quarrow/server/", true},  {"http://example.com", false},
        {"http://localhost.example.com", false}, {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1", false},             {"", false},
    };
    // The package lies at /opt/quarrow here, so the file address above is inside it.
    engine::Application::SetDataPath("/opt/quarrow");
    // The shipped settings are the base; they hold a valid probe address themselves.
    brenlow::game::BuildSettings shipped;
    ASSERT_EQ(brenlow::game::BuildSettings::Merge(
                  shipped, ReadSettingsFile(fs::path(QUARROW_SOURCE_DIR) / "assets/settings.json")),
              "");
    ASSERT_EQ(shipped.Validate(), "");
    for (const auto& c : cases) {
        brenlow::game::BuildSettings s = shipped;
        s.echoServer = c.address;
        EXPECT_EQ(s.Validate().empty(), c.valid) << "echoServer " << c.address << ": " << s.Validate();
        s = shipped;
        s.webpath = c.address;
        if (std::string_view(c.address).ends_with("/")) continue;  // a trailing slash is refused for webpath
        EXPECT_EQ(s.Validate().empty(), c.valid) << "webpath " << c.address << ": " << s.Validate();
    }
    engine::Application::SetDataPath("");
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

class LockProbeTest : public ServicesFixture {};

// The desktop build probes its content folder: present answers online, missing answers offline.
TEST_F(LockProbeTest, AFileProbeOfTheContentFolderAnswersWhetherItIsThere) {
    for (const bool present : {true, false}) {
        const fs::path folder = mRoot / (present ? "server/StreamingAssets/" : "missing/StreamingAssets/");
        engine::GameObject* go = engine::GameObject::Create("InternetChecker");
        go->SetActive(false);
        go->AddComponent<InternetChecker>()->echoServer = "file://" + folder.string();
        std::vector<bool> results;
        InternetChecker::OnInternetConnectionCheckedEvent.Add(&results, [&results](bool r) { results.push_back(r); });
        go->SetActive(true);
        ASSERT_TRUE(RunUntil([&results] { return !results.empty(); })) << folder;
        InternetChecker::OnInternetConnectionCheckedEvent.Remove(&results);
        EXPECT_EQ(results.front(), present) << folder;
        engine::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace services_test
