/*
 * Checks how the game picks a language file for the device, loads it and looks texts up in it,
 * along with the screen-size and package helpers of VexTools. The fixture gives each test its own
 * temporary data folder, a recording platform bridge in place of the device, and a log listener
 * whose lines the tests count. A typical test writes a language table and a text file, sets the
 * device's codes on the bridge and then asks LocalizationManager, which loads on first use and
 * keeps the result until Reset. The last test stands apart from the fixture and compares the
 * shipped language files with the keys found in code and content.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "localization/LangData.h"
#include "localization/LocaHelper.h"
#include "localization/LocaValues.h"
#include "localization/LocaleIDsManager.h"
#include "localization/LocalizationManager.h"
#include "localization/VexTools.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"

using namespace brenlow::localization;
using vextools::VexTools;

namespace {

// Builds one table row. The same name goes into both file fields, which is enough for the tests
// that look only at localization_file.
LangData Entry(const char* lang, const char* region, const char* script, const char* file, int isDefault = 0) {
    LangData e;
    e.language_code = lang;
    e.region_code = region;
    e.script_code = script;
    e.localization_file = file;
    e.level_description_file = file;
    e.is_default = isDefault;
    return e;
}

class LocalizationTest : public ::testing::Test {
protected:
    // The log, the bridge, the data path and the localization manager are process-wide, so each is
    // put into a known state here and put back in TearDown.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType t) {
            mLog.push_back({m, t});
        });
        bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        sdk::PlatformBridge::Set(bridge);
        LocalizationManager::Reset();
        // The process id and the test name keep the folders of test programs running at the same
        // time apart.
        mDir = std::filesystem::temp_directory_path() /
               ("quarrow_loca_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir / "assets" / "loca" / "main");
        engine::Application::SetDataPath(mDir.string());
    }
    void TearDown() override {
        engine::World::Clear();
        LocalizationManager::Reset();
        sdk::PlatformBridge::Set(nullptr);
        engine::Application::SetDataPath("");
        engine::Log::RemoveListener(mListener);
        engine::Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(mDir);
    }
    // The path is relative to the assets folder, and its directory must exist already; SetUp
    // creates loca/main. Binary mode puts line breaks such as \r\n on disk exactly as given.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(mDir / "assets" / relative, std::ios::binary) << text;
    }
    // Counts the lines of one type that contain the part. An empty part is found in every message,
    // so it counts all lines of that type.
    int CountLog(engine::LogType type, const std::string& part) const {
        int n = 0;
        for (const auto& [m, t] : mLog)
            if (t == type && m.find(part) != std::string::npos) ++n;
        return n;
    }

    // Shared with PlatformBridge, so codes and failures a test sets here take effect at the next
    // call through the bridge.
    std::shared_ptr<sdk::RecordingPlatformBridge> bridge;
    std::filesystem::path mDir;
    std::vector<std::pair<std::string, engine::LogType>> mLog;

private:
    std::uint64_t mListener = 0;
};

TEST_F(LocalizationTest, LocaleChoiceFollowsTheRulesInOrder) {
    // Rows with an empty region serve the regions that have no row of their own: pt-PT gets pt_pt,
    // while pt-BR has its own row. The script still has to fit, so zh-Hant-HK does not fall to the
    // Hans row. DE is in capitals to test matching without regard to case.
    const std::vector<LangData> table = {
        Entry("en", "", "", "en", 1), Entry("pt", "BR", "", "pt_br"), Entry("pt", "", "", "pt_pt"),
        Entry("zh", "TW", "Hant", "zh_tw"), Entry("zh", "", "Hans", "zh_hans"), Entry("DE", "", "", "de"),
    };
    struct Case {
        DeviceLocaleData device;
        const char* file;
    };
    const Case cases[] = {
        {{"pt", "", "BR"}, "pt_br"},
        {{"pt", "", "PT"}, "pt_pt"},
        {{"zh", "Hant", "TW"}, "zh_tw"},
        {{"zh", "Hans", "CN"}, "zh_hans"},
        {{"zh", "Hant", "HK"}, "en"},  // no HK entry and no (zh, any, Hant): the default
        {{"de", "", "AT"}, "de"},      // EN vs en: case does not matter
        {{"PT", "", "br"}, "pt_br"},
        {{"ja", "", "JP"}, "en"},
        {{"", "", ""}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.LangCode + "-" + c.device.ScriptCode + "-" + c.device.RegionCode);
        const LangData* chosen = LocaleIDsManager::ChooseEntry(table, c.device);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->localization_file, c.file);
    }
    std::vector<LangData> withHant = table;
    // With a Hant row that names no region, the Hong Kong device that got the default above now
    // finds its script.
    withHant.push_back(Entry("zh", "", "Hant", "zh_hant"));
    EXPECT_EQ(LocaleIDsManager::ChooseEntry(withHant, {"zh", "Hant", "HK"})->localization_file, "zh_hant");
    // With neither a match nor a default row the answer is null, so a caller has to check it.
    EXPECT_EQ(LocaleIDsManager::ChooseEntry({Entry("de", "", "", "de")}, {"fr", "", "FR"}), nullptr);
}

// No Init is called: the first GetLoca loads everything. The table has line breaks between its
// rows, which must not disturb the parsing, and its level file is named de_l so that it can't be
// mistaken for the text file.
TEST_F(LocalizationTest, LoadsTheChosenFileWhereTheFirstKeyWinsAndMissingKeysShowThemselves) {
    Write("loca/lang_ids.json",
          "{\"IDS\":[\n{\"language_code\":\"en\",\"region_code\":\"\",\"script_code\":\"\",\"localization_file\":\"en\","
          "\"level_description_file\":\"en\",\"is_default\":1},\r\n\n{\"language_code\":\"de\",\"region_code\":\"\","
          "\"script_code\":\"\",\"localization_file\":\"de\",\"level_description_file\":\"de_l\",\"is_default\":0}]}");
    // key_a stands twice with different values, so the lookup below shows which of the two is
    // kept.
    Write("loca/main/de.json",
          "{\"Keys\":[{\"key\":\"key_a\",\"value\":\"Erster\"},\n{\"key\":\"key_a\",\"value\":\"Zweiter\"},"
          "{\"key\":\"key_b\",\"value\":\"Bä\"}]}");
    bridge->Language = "de";
    bridge->Country = "AT";
    EXPECT_EQ(LocalizationManager::GetLoca("key_a"), "Erster");
    EXPECT_EQ(LocalizationManager::GetLoca("key_b"), "Bä");
    // Keys are matched by exact case, unlike the device's language codes.
    EXPECT_EQ(LocalizationManager::GetLoca("KEY_B"), "key_not_found: KEY_B");
    EXPECT_EQ(LocalizationManager::GetLoca("key_missing"), "key_not_found: key_missing");
    EXPECT_EQ(LocalizationManager::SelectedLanguageFileName(), "de");
    EXPECT_EQ(LocalizationManager::DeviceLanguageCode(), "de");
    EXPECT_EQ(LocalizationManager::DeviceRegionCode(), "AT");
    EXPECT_EQ(CountLog(engine::LogType::Info,
                       "[LocalizationManager inited] DeviceLangCode:de; DeviceRegionCode:AT; DeviceScriptCode:; LoadedFile:de"),
              1);
    // Loaded once per run: a second lookup asks the device nothing more.
    const auto calls = bridge->Calls.size();
    LocalizationManager::GetLoca("key_a");
    EXPECT_EQ(bridge->Calls.size(), calls);
}

TEST_F(LocalizationTest, TheLanguageFileIsReadOnceARunWhoeverAsksFirst) {
    Write("loca/lang_ids.json",
          "{\"IDS\":[{\"language_code\":\"en\",\"region_code\":\"\",\"script_code\":\"\",\"localization_file\":\"en\","
          "\"level_description_file\":\"en\",\"is_default\":1}]}");
    // The leading line breaks must be gone before the text is logged, because the count below
    // looks for the opening brace directly after the log prefix.
    Write("loca/main/en.json", std::string(26000, '\n') + "{\"Keys\":[{\"key\":\"key_a\",\"value\":\"A\"}]}");
    // A text shown before the start-up controller is created, then the controller's Init.
    EXPECT_EQ(LocalizationManager::GetLoca("key_a"), "A");
    LocalizationManager::Init();
    LocalizationManager::Init();
    EXPECT_EQ(CountLog(engine::LogType::Info, "[LocalizationManager inited]"), 1);
    EXPECT_EQ(CountLog(engine::LogType::Info, "got json loca:{\"Keys\""), 1) << "the file is read and logged once";
}

TEST_F(LocalizationTest, ALanguageFileWithoutKeysIsOneErrorLine) {
    Write("loca/lang_ids.json",
          "{\"IDS\":[{\"language_code\":\"en\",\"region_code\":\"\",\"script_code\":\"\",\"localization_file\":\"en\","
          "\"level_description_file\":\"en\",\"is_default\":1}]}");
    // Three ways to have no Keys: the name in the wrong case, an array at the top level, and an
    // empty object.
    for (const char* file : {"{\"keys\": []}", "[]", "{}"}) {
        SCOPED_TRACE(file);
        // Without a reset the first file's result would stay loaded and the next two would never
        // be read.
        LocalizationManager::Reset();
        mLog.clear();
        Write("loca/main/en.json", file);
        EXPECT_EQ(LocalizationManager::GetLoca("key_a"), "key_not_found: key_a");
        EXPECT_EQ(CountLog(engine::LogType::Error, "loca/main/en has no Keys"), 1);
        // The empty part counts every error, so the failed lookup itself must not add an error
        // line to the one about the file.
        EXPECT_EQ(CountLog(engine::LogType::Error, ""), 1);
    }
}

TEST_F(LocalizationTest, BrokenResourcesGiveKeysNotCrashes) {
    // The table is valid JSON, but language_code is a number where text is expected. The lookup
    // still has to answer with the key marker and leave at least one error from the table's
    // reader.
    Write("loca/lang_ids.json", "{\"IDS\": [ {\"language_code\": 5} ]}");
    EXPECT_EQ(LocalizationManager::GetLoca("key_a"), "key_not_found: key_a");
    EXPECT_GE(CountLog(engine::LogType::Error, "[LocaleIDsManager]"), 1);
}

TEST_F(LocalizationTest, AskingForDeviceCodesBeforeTheChoiceIsAnError) {
    // A fresh instance on which no locale has been chosen: asking it for a code gives an empty
    // string and one error line instead of a stale or invented code.
    LocaleIDsManager ids;
    EXPECT_EQ(ids.GetDeviceLanguageCode(), "");
    EXPECT_EQ(CountLog(engine::LogType::Error, "[LocaleIDsManager] Not Initialized!!!"), 1);
}

TEST_F(LocalizationTest, AFailingBridgeCallKeepsTheCodesReadBeforeIt) {
    bridge->Language = "sr";
    bridge->Country = "RS";
    bridge->Script = "Latn";
    // Only the script call fails. Language and country are read before it, so they survive and the
    // script stays empty; once the failure is cleared, a new read returns all three codes.
    bridge->FailCall = "GetScript";
    const auto data = VexTools::GetAndroidDeviceLanguageData();
    EXPECT_EQ(data.LangCode, "sr");
    EXPECT_EQ(data.RegionCode, "RS");
    EXPECT_EQ(data.ScriptCode, "");
    EXPECT_EQ(CountLog(engine::LogType::Error, "Get Android Lang Data Error:GetScript failed"), 1);
    bridge->FailCall.clear();
    const auto full = VexTools::GetAndroidDeviceLanguageData();
    EXPECT_EQ(full.ScriptCode, "Latn");
    EXPECT_EQ(CountLog(engine::LogType::Info,
                       "[VexTools::GetAndroidDeviceLanguageData ] langCode:sr; regionCode:RS; scriptCode:Latn"),
              1);
}

TEST_F(LocalizationTest, CameraSizingForPortraitAndUltraWideScreens) {
    // In portrait, ortho is half the scene width times height over width, rounded: 512 × 2340 /
    // 1080 / 2 = 554.67, so 555. On an ultra-wide screen the game gets only height × target ratio
    // and the items panel the rest: 1080 × 16/9 = 1920 of 2400 leaves 480, a camera rect of 0.8,
    // and an ortho of 512 / (16/9) / 2 = 144. There ortho is not rounded, as 142.2222 shows.
    struct Case {
        int w, h;
        float sceneWidth;
        float ortho, rectWidth;
        int gameWidth, panelWidth;
        bool custom;
    };
    const Case cases[] = {
        {1080, 2340, 512, 555, 1, 1080, 0, false},
        {1080, 1920, 512, 455, 1, 1080, 0, false},
        {2400, 1080, 512, 144, 0.8f, 1920, 480, true},      // a = 2.22: target 16/9
        {2130, 1000, 512, 142.2222f, 0.84507f, 1800, 330, true},  // a = 2.13: target 1.8
        {1940, 1000, 512, 160, 0.824742f, 1600, 340, true},  // a = 1.94: target 1.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto s = VexTools::GetGameSizeSettingsBySceneWidth(c.sceneWidth, c.w, c.h);
        EXPECT_NEAR(s.CamOrthoSize, c.ortho, 1e-3);
        EXPECT_NEAR(s.CamRectWidth, c.rectWidth, 1e-5);
        EXPECT_EQ(s.GameScreenWidth, c.gameWidth);
        EXPECT_EQ(s.ItemsPanelScreenWidth, c.panelWidth);
        EXPECT_EQ(s.IsCustomAspect, c.custom);
        // The separate ultra-wide test must agree with the sizing, or the layout and the camera
        // would follow different rules.
        EXPECT_EQ(VexTools::IsUltraWideScreen(c.w, c.h), c.custom);
    }
    // The ratio is height over width for these portrait sizes, kept to two decimals: 2340 / 1080 =
    // 2.1667 gives 2.17.
    EXPECT_DOUBLE_EQ(VexTools::GetCurRatioDouble(1080, 2340), 2.17);
    EXPECT_DOUBLE_EQ(VexTools::GetCurRatioDouble(1000, 1125), 1.12);  // 1.125 rounds to even
    // A width of 0 must not be taken for an ultra-wide screen.
    EXPECT_FALSE(VexTools::GetGameSizeSettingsBySceneWidth(512, 0, 100).IsCustomAspect);
}

TEST_F(LocalizationTest, PackageCheckAnswersThroughTheBridge) {
    bridge->Installed["com.example.social"] = {"com.example.social", "1.0"};
    EXPECT_TRUE(VexTools::CheckIfAndroidPackageExists("com.example.social"));
    EXPECT_FALSE(VexTools::CheckIfAndroidPackageExists("com.example.none"));
    // A failing bridge call is answered like a package that is not installed. That is why the "not
    // exists" line is counted twice below: once for the unknown package and once for this failure.
    bridge->FailCall = "GetPackageInfo";
    EXPECT_FALSE(VexTools::CheckIfAndroidPackageExists("com.example.social"));
    EXPECT_EQ(CountLog(engine::LogType::Info, "package 'com.example.social' exists on device"), 1);
    EXPECT_EQ(CountLog(engine::LogType::Info, "not exists on device"), 2);
    sdk::PlatformBridge::Set(nullptr);  // the desktop knows no other application
    EXPECT_FALSE(VexTools::CheckIfAndroidPackageExists("com.example.social"));
}

TEST_F(LocalizationTest, LocaHelperSetsItsTextOnceWhenCreated) {
    Write("loca/lang_ids.json",
          "{\"IDS\":[{\"language_code\":\"en\",\"region_code\":\"\",\"script_code\":\"\",\"localization_file\":\"en\","
          "\"level_description_file\":\"en\",\"is_default\":1}]}");
    Write("loca/main/en.json", "{\"Keys\":[{\"key\":\"key_ok\",\"value\":\"OK\"}]}");
    // needKey is assigned only after AddComponent returns, so the batch holds back the helper's
    // start until EndBatch; started sooner, it would find no key.
    engine::World::BeginBatch();
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->text = "placeholder";
    go->AddComponent<LocaHelper>()->needKey = "key_ok";
    auto* other = engine::GameObject::Create("Plain");
    auto* plain = other->AddComponent<engine::Text>();
    plain->text = "kept";
    // This helper has no key and must leave the text as it was.
    other->AddComponent<LocaHelper>();
    engine::World::EndBatch();
    EXPECT_EQ(text->text, "OK");
    EXPECT_EQ(plain->text, "kept");
}

// The shipped language files: every key used in code or content exists in every language.
TEST(ShippedLanguageFilesTest, EveryUsedKeyIsInEveryLanguageFile) {
    // Reads the source tree itself, not a temporary folder, so a text missing from one language
    // fails here.
    const std::filesystem::path root = QUARROW_SOURCE_DIR;
    std::string tableText;
    ASSERT_TRUE(engine::Files::ReadAll((root / "assets/loca/lang_ids.json").string(), tableText));
    auto table = engine::JsonRecord::TryFromJson<LangIDsData>(LocaleIDsManager::RemoveLineBreaks(tableText));
    ASSERT_TRUE(table);
    int defaults = 0;
    // A set, since several rows of the table may name the same file and each file needs checking
    // once.
    std::set<std::string> files;
    for (const LangData& e : table->IDS) {
        defaults += e.is_default == 1;
        files.insert(e.localization_file);
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(files.count("en"));
    EXPECT_GE(files.size(), 8u);

    std::set<std::string> used;
    // Finds only whole keys in quotes; a key put together at run time from pieces is not seen. The
    // scan of assets takes in the language files too, so a key present in one of them counts as
    // used and is required in all the others.
    const std::regex literal("\"(key_[A-Za-z0-9_]+)\"");
    for (const char* folder : {"src", "assets"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json" && ext != ".txt" && ext != ".prefab") continue;
            std::string text;
            engine::Files::ReadAll(entry.path().string(), text);
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) used.insert((*it)[1]);
        }
    }
    // A key known to be in use shows that the scan found something; with an empty set the check of
    // missing keys would pass whatever the files hold.
    EXPECT_TRUE(used.count("key_ingame_level_panel"));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAll((root / "assets/loca/main" / (file + ".json")).string(), text));
        auto loca = engine::JsonRecord::TryFromJson<LocaFileData>(LocaleIDsManager::RemoveLineBreaks(text));
        ASSERT_TRUE(loca);
        std::set<std::string> keys;
        for (const LocaValues& v : loca->Keys) {
            // A key given twice is refused because a lookup uses the first value, so the second
            // would never be shown.
            EXPECT_TRUE(keys.insert(v.key).second) << "key twice: " << v.key;
            EXPECT_FALSE(v.value.empty()) << v.key;
        }
        for (const std::string& key : used) EXPECT_TRUE(keys.count(key)) << "missing: " << key;
    }
}

}  // namespace
