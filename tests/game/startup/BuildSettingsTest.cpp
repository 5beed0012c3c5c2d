#include "game/state/BuildSettings.h"

#include "StartupFixture.h"
#include "engine/resources/Resources.h"

namespace {

using brenlow::game::BuildSettings;

class BuildSettingsTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        mSaved = BuildSettings::Current();
    }
    void TearDown() override {
        BuildSettings::Set(mSaved);
        StartupFixture::TearDown();
    }
    // The shipped settings file of the repository.
    static std::string Shipped() {
        return *engine::Resources::ReadFile(std::string(QUARROW_SOURCE_DIR) + "/assets/settings.json", "settings");
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path = (mRoot / name).string();
        std::ofstream(path) << text;
        return path;
    }
    BuildSettings mSaved;
};

TEST_F(BuildSettingsTest, ShippedSettingsHaveEveryValueInItsForm) {
    BuildSettings settings;
    ASSERT_EQ(BuildSettings::Merge(settings, Shipped()), "");
    EXPECT_EQ(settings.Validate(), "");
    engine::Application::SetDataPath("/opt/quarrow");
    EXPECT_EQ(settings.ResolvedWebPath(), "file:///opt/quarrow/server");
}

TEST_F(BuildSettingsTest, OverridesReplaceExactlyTheMembersTheFileHolds) {
    WriteResource("settings", Shipped());
    ASSERT_TRUE(BuildSettings::Load());
    const BuildSettings before = BuildSettings::Current();
    const std::string file = WriteFile("over.json", R"({"webpath": "http://127.0.0.1:8080", "echoServer": "https://localhost:9"})");
    ASSERT_TRUE(BuildSettings::ApplyOverrides(file));
    const BuildSettings& after = BuildSettings::Current();
    EXPECT_EQ(after.webpath, "http://127.0.0.1:8080");
    EXPECT_EQ(after.echoServer, "https://localhost:9");
    EXPECT_EQ(after.APPLOVINMAX_SDK_KEY, before.APPLOVINMAX_SDK_KEY);
    EXPECT_EQ(after.ApiKey, before.ApiKey);
    EXPECT_EQ(after.DEV_KEY, before.DEV_KEY);
    EXPECT_EQ(after.privacyPolicyURL, before.privacyPolicyURL);
}

TEST_F(BuildSettingsTest, BadOverridesChangeNothingAndNameNoValue) {
    WriteResource("settings", Shipped());
    ASSERT_TRUE(BuildSettings::Load());
    const std::string sdkKey = BuildSettings::Current().APPLOVINMAX_SDK_KEY;
    struct Case {
        const char* text;
        const char* part;
    };
    const Case cases[] = {
        {R"({"echoServr": "https://x"})", "unknown member 'echoServr'"},
        {R"({"DEV_KEY": "short-secret"})", "DEV_KEY must be 22"},
        {R"({"ApiKey": 12})", "ApiKey"},
        {R"({"webpath": "ftp://example"})", "webpath must be"},
        {R"({"webpath": "file://{DATA}/server/"})", "without a trailing slash"},
        {R"(["webpath"])", "not a JSON object"},
        {R"({"webpath": )", "malformed JSON"},
    };
    for (const Case& c : cases) {
        mLines.clear();
        EXPECT_FALSE(BuildSettings::ApplyOverrides(WriteFile("bad.json", c.text))) << c.text;
        ASSERT_EQ(mLines.size(), 1u) << c.text;
        EXPECT_NE(mLines[0].find(c.part), std::string::npos) << mLines[0];
        EXPECT_EQ(mLines[0].find("short-secret"), std::string::npos);
        EXPECT_EQ(BuildSettings::Current().APPLOVINMAX_SDK_KEY, sdkKey);
        EXPECT_EQ(BuildSettings::Current().webpath, "file://{DATA}/server");
    }
    EXPECT_FALSE(BuildSettings::ApplyOverrides((mRoot / "absent.json").string()));
}

TEST_F(BuildSettingsTest, IncompleteOrMissingPackageSettingsAreRefused) {
    EXPECT_FALSE(BuildSettings::Load());
    WriteResource("settings", R"({"webpath": "file://{DATA}/server"})");
    mLines.clear();
    EXPECT_FALSE(BuildSettings::Load());
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_NE(mLines[0].find("assets/settings.json: echoServer"), std::string::npos) << mLines[0];
}

}  // namespace
