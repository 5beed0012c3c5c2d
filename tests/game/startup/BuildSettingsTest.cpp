/*
 * Checks how build settings are merged, validated, loaded and overridden, mostly starting from the
 * settings file kept in the repository. Merge and Validate answer with an empty string for success
 * or a message naming the problem, while Load and ApplyOverrides return false and log such a
 * message. The current settings are shared through static calls, so the fixture saves them before
 * each test and puts them back afterwards.
 */
#include "game/state/BuildSettings.h"

#include "StartupFixture.h"
#include "engine/app/Application.h"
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
        // Restored before the base class tears down, the reverse of the order in SetUp.
        BuildSettings::Set(mSaved);
        StartupFixture::TearDown();
    }
    // The shipped settings file of the repository.
    static std::string Shipped() {
        // Read from the source tree and not from the test's own folder, so the tests fail if an
        // edit to the real file breaks a rule.
        return *engine::Resources::ReadFile(std::string(QUARROW_SOURCE_DIR) + "/assets/settings.json", "settings");
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path = (mRoot / name).string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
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
    // A copy, because the overrides below change what Current returns and the old values are
    // needed for comparison.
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
    EXPECT_EQ(after.adsProvider, "ApplovinMax");  // the default when the file does not name one
    // Overrides are applied on top of the current settings, so this second file changes the
    // provider without another Load.
    ASSERT_TRUE(BuildSettings::ApplyOverrides(WriteFile("fake.json", R"({"adsProvider": "Fake"})")));
    EXPECT_EQ(BuildSettings::Current().adsProvider, "Fake");
}

TEST_F(BuildSettingsTest, BadOverridesChangeNothingAndNameNoValue) {
    WriteResource("settings", Shipped());
    ASSERT_TRUE(BuildSettings::Load());
    const std::string sdkKey = BuildSettings::Current().APPLOVINMAX_SDK_KEY;
    struct Case {
        const char* text;
        // A piece of the message the log line must contain: the member, the rule or the kind of
        // JSON error.
        const char* part;
    };
    // One mistake per file: an unknown member, a wrong length, a wrong type, a wrong scheme, a
    // trailing slash, an array at the top, cut-off JSON and an unlisted provider. The DEV_KEY
    // value has 12 characters where 22 are required, and its text is recognisable so the loop can
    // check that it is not logged.
    const Case cases[] = {
        {R"({"echoServr": "https://x"})", "unknown member 'echoServr'"},
        {R"({"DEV_KEY": "short-secret"})", "DEV_KEY must be 22"},
        {R"({"ApiKey": 12})", "ApiKey"},
        {R"({"webpath": "ftp://example"})", "webpath must be"},
        {R"({"webpath": "file://{DATA}/server/"})", "without a trailing slash"},
        {R"(["webpath"])", "not a JSON object"},
        {R"({"webpath": )", "malformed JSON"},
        {R"({"adsProvider": "Mock"})", "adsProvider must be ApplovinMax, Fake"},
    };
    for (const Case& c : cases) {
        mLines.clear();
        EXPECT_FALSE(BuildSettings::ApplyOverrides(WriteFile("bad.json", c.text))) << c.text;
        // A refused file leaves exactly one line, so the cause is not buried among follow-up
        // messages.
        ASSERT_EQ(mLines.size(), 1u) << c.text;
        EXPECT_NE(mLines[0].find(c.part), std::string::npos) << mLines[0];
        EXPECT_EQ(mLines[0].find("short-secret"), std::string::npos);
        EXPECT_EQ(BuildSettings::Current().APPLOVINMAX_SDK_KEY, sdkKey);
        // Holds for the files that carry a webpath of their own too: a refused value must not
        // remain in the current settings.
        EXPECT_EQ(BuildSettings::Current().webpath, "file://{DATA}/server");
    }
    EXPECT_FALSE(BuildSettings::ApplyOverrides((mRoot / "absent.json").string()));
}

// Content and probe addresses are parsed, not matched: user-info, control characters, other schemes,
// plain http to anything but this machine and files outside the package or the data folder are
// refused with a line that names the member and the rule, never the value.
TEST_F(BuildSettingsTest, ContentAndProbeAddressesAreParsedAndKeptToTheirPlaces) {
    // Gives the file address below the data folder a known place to be accepted in.
    engine::Application::SetPersistentDataPath((mRoot / "data").string());
    const std::string data = engine::Application::PersistentDataPath();
    const struct {
        std::string address;
        bool webpath, echoServer;  // accepted as each
    } cases[] = {
        {"https://cdn.example.com/quarrow", true, true},
        {"http://127.0.0.1:8000", true, true},
        {"HTTP://LOCALHOST:8000", true, true},
        {"http://[::1]:8000/probe", true, true},
        {"file://{DATA}/server", true, true},
        {"file://" + data + "/mirror", true, true},
        {"http://127.0.0.1:8000/probe?x=1", false, true},
        {"http://localhost:x@127.0.0.2/secret", false, false},
        {"https://user:pw@cdn.example.com/quarrow", false, false},
        {"http://127.0.0.2:8000", false, false},
        {"http://localhost.example.com", false, false},
        {"file:///etc", false, false},
        {"file://{DATA}/../../etc", false, false},
        {"file://localhost/etc", false, false},
        {"https://cdn.example.com/q\x01", false, false},
        {"https://cdn.example.com/q\tx", false, false},
        {"https://cdn.example.com/q#part", false, false},
        {"ftp://127.0.0.1/q", false, false},
        {"javascript:alert(1)", false, false},
    };
    BuildSettings shipped;
    ASSERT_EQ(BuildSettings::Merge(shipped, Shipped()), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Each check starts from a fresh copy of the valid shipped settings, so an error can only
        // come from the one member changed. Setting the member directly also brings control
        // characters to Validate without passing through the JSON parser.
        BuildSettings s = shipped;
        s.webpath = c.address;
        const std::string asWebpath = s.Validate();
        EXPECT_EQ(asWebpath.empty(), c.webpath) << asWebpath;
        s = shipped;
        s.echoServer = c.address;
        const std::string asProbe = s.Validate();
        EXPECT_EQ(asProbe.empty(), c.echoServer) << asProbe;
        // Both fragments occur in addresses of the table, so finding one in a message would mean
        // that the value was repeated there.
        for (const std::string& line : {asWebpath, asProbe}) {
            EXPECT_EQ(line.find("secret"), std::string::npos);
            EXPECT_EQ(line.find("pw@"), std::string::npos);
        }
    }
    // The page links follow stricter rules than the content address: file addresses are refused
    // here, as are plain http to another host and user-info.
    for (const char* page : {"http://quarrow.example.com", "https://u:p@quarrow.example.com", "file:///etc/passwd"}) {
        BuildSettings s = shipped;
        s.privacyPolicyURL = page;
        EXPECT_NE(s.Validate(), "") << page;
        s = shipped;
        s.socialProfileURL = page;
        EXPECT_NE(s.Validate(), "") << page;
    }
    // TearDown of this class puts back only the settings, so the data path is cleared by hand.
    engine::Application::SetPersistentDataPath("");
}

TEST_F(BuildSettingsTest, IncompleteOrMissingPackageSettingsAreRefused) {
    // No settings resource has been written yet, so this is the case of a missing file.
    EXPECT_FALSE(BuildSettings::Load());
    WriteResource("settings", R"({"webpath": "file://{DATA}/server"})");
    // Drops what the first Load logged, so the count below covers the incomplete file alone.
    mLines.clear();
    EXPECT_FALSE(BuildSettings::Load());
    ASSERT_EQ(mLines.size(), 1u);
    // The file holds webpath alone. The single line names the packaged file and echoServer as the
    // member at fault.
    EXPECT_NE(mLines[0].find("assets/settings.json: echoServer"), std::string::npos) << mLines[0];
}

}  // namespace
