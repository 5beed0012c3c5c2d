/*
 * Checks how the desktop finds the user's locale and theme from environment variables.
 * ParseLocaleName is tested on its own first, then DesktopPlatformBridge is given a lookup
 * function in place of the real environment, so the results do not depend on the machine running
 * the tests. Answers come back as results that are either ok with a value or failed, and the tests
 * check both sides.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "sdk/locale/DesktopPlatformBridge.h"
#include "sdk/locale/LocaleName.h"

using sdk::LocaleCodes;

namespace {

TEST(LocaleNameTest, ParsesPosixNamesAndLanguageTags) {
    struct Case {
        const char* name;
        std::optional<LocaleCodes> codes;
    };
    // Three outcomes are kept apart. A readable name gives its codes, with the encoding after the
    // dot dropped and letter case normalised. "C", "POSIX" and the empty name are valid but name
    // no language, so they give empty codes. A name that does not fit either form gives nullopt.
    // After "@", "latin" becomes the script Latn, while "euro" says nothing about the script and
    // is ignored.
    const Case cases[] = {
        {"pt_BR.UTF-8", LocaleCodes{"pt", "BR", ""}},
        {"zh_TW", LocaleCodes{"zh", "TW", ""}},
        {"sr_RS@latin", LocaleCodes{"sr", "RS", "Latn"}},
        {"zh-Hant-TW", LocaleCodes{"zh", "TW", "Hant"}},
        {"ZH-hant-tw", LocaleCodes{"zh", "TW", "Hant"}},
        {"de_DE@euro", LocaleCodes{"de", "DE", ""}},
        {"en", LocaleCodes{"en", "", ""}},
        {"es-419", LocaleCodes{"es", "419", ""}},
        {"C", LocaleCodes{}},
        {"C.UTF-8", LocaleCodes{}},
        {"POSIX", LocaleCodes{}},
        {"", LocaleCodes{}},
        {"english_United States.1252", std::nullopt},
        {"1234", std::nullopt},
        {"en_US_POSIX_X", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sdk::ParseLocaleName(c.name), c.codes);
    }
}

TEST(DesktopPlatformBridgeTest, TakesTheFirstSetVariableOfLcAllLcMessagesAndLang) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
        const char* region;
    };
    // In the second case LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides.
    // With no variable at all the answer is still ok, with empty codes.
    const Case cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}}, "de", "DE"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}}, "fr", "FR"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt", "BR"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // The returned pointer points into the case's own map, which lives longer than the bridge
        // built in this loop.
        sdk::DesktopPlatformBridge bridge([&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        SCOPED_TRACE(bridge.ProcessLocaleName());
        ASSERT_TRUE(bridge.GetLanguage().IsOk());
        EXPECT_EQ(*bridge.GetLanguage().Value, c.language);
        EXPECT_EQ(*bridge.GetCountry().Value, c.region);
        EXPECT_EQ(*bridge.GetScript().Value, "");
    }
}

TEST(DesktopPlatformBridgeTest, AnUnreadableLocaleFailsAndNoPackageIsInstalled) {
    sdk::DesktopPlatformBridge bridge([](const char* name) -> const char* {
        return std::string(name) == "LANG" ? "not a locale!" : nullptr;
    });
    const auto language = bridge.GetLanguage();
    EXPECT_FALSE(language.IsOk());
    // The error quotes the rejected text, so the log shows which setting was wrong.
    EXPECT_NE(language.Error.find("not a locale!"), std::string::npos);
    const auto package = bridge.GetPackageInfo("com.example.other", 0);
    // Not finding a package is a successful answer holding an empty optional, which differs from a
    // failed call.
    ASSERT_TRUE(package.IsOk());
    EXPECT_FALSE(package.Value->has_value());
}

// The desktop's theme as GTK_THEME names it: dark when the name or its variant says so, no preference
// when it is not set.
TEST(DesktopPlatformBridgeTest, ThePreferredThemeIsWhatGtkThemeNames) {
    struct Case {
        const char* theme;  // null: unset
        std::optional<bool> dark;
    };
    // The match ignores case and accepts both ":dark" and "-dark". An empty name counts as unset,
    // like null.
    const Case cases[] = {
        {"Adwaita:dark", true}, {"Adwaita-dark", true}, {"Yaru-DARK", true}, {"Adwaita", false},
        {"HighContrast", false}, {"", std::nullopt}, {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme ? c.theme : "(unset)");
        sdk::DesktopPlatformBridge bridge([&c](const char* name) -> const char* {
            return std::string(name) == "GTK_THEME" ? c.theme : nullptr;
        });
        const sdk::BridgeResult<bool> answer = bridge.PrefersDarkTheme();
        EXPECT_EQ(answer.Value, c.dark);
        // No preference is reported as a result that is not ok, so callers must check IsOk before
        // they read false as "light".
        EXPECT_EQ(answer.IsOk(), c.dark.has_value());
    }
}

}  // namespace
