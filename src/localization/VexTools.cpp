/*
 * Reads device facts through the platform bridge and computes screen-dependent sizes. The
 * overloads without a screen size pass the current one to those that take it, so the arithmetic
 * depends only on its arguments. One width-to-height threshold decides both the ultra-wide test
 * and whether the camera sizing narrows the game area to leave room for an items panel.
 */
#include "localization/VexTools.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "sdk/locale/PlatformBridge.h"

namespace vextools {

namespace {
constexpr double kUltraWide = 1.94;
}  // namespace

// Stops at the first failing call but keeps the codes already read. If the country call fails, the
// language code is still returned, so a language entry for any region and script can still be
// matched.
VexTools::DeviceLanguageData VexTools::GetAndroidDeviceLanguageData() {
    DeviceLanguageData data;
    sdk::IPlatformBridge& bridge = sdk::PlatformBridge::Current();
    auto fail = [](const std::string& error) { engine::Log::Error("Get Android Lang Data Error:" + error); };
    auto language = bridge.GetLanguage();
    if (!language.IsOk()) {
        fail(language.Error);
        return data;
    }
    data.LangCode = *language.Value;
    auto region = bridge.GetCountry();
    if (!region.IsOk()) {
        fail(region.Error);
        return data;
    }
    data.RegionCode = *region.Value;
    auto script = bridge.GetScript();
    if (!script.IsOk()) {
        fail(script.Error);
        return data;
    }
    data.ScriptCode = *script.Value;
    engine::Log::Info("[VexTools::GetAndroidDeviceLanguageData ] langCode:" + data.LangCode +
                      "; regionCode:" + data.RegionCode + "; scriptCode:" + data.ScriptCode);
    return data;
}

double VexTools::GetCurRatioDouble() { return GetCurRatioDouble(engine::Screen::Width(), engine::Screen::Height()); }

// Height over width, the inverse of the ratio used for the ultra-wide test. A 1080 by 1920 screen
// gives 1.777..., scaled to 177.7..., rounded to 178 and returned as 1.78; a width of zero or less
// gives 0.
double VexTools::GetCurRatioDouble(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return 0;
    const double ratio = static_cast<double>(screenHeight) / screenWidth;
    return std::nearbyint(ratio * 100.0) / 100.0;
}

bool VexTools::IsUltraWideScreen() { return IsUltraWideScreen(engine::Screen::Width(), engine::Screen::Height()); }

bool VexTools::IsUltraWideScreen(int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return false;
    return static_cast<double>(screenWidth) / screenHeight >= kUltraWide;
}

VexTools::GameSizeSettings VexTools::GetGameSizeSettingsBySceneWidth(float _sceneWidth) {
    return GetGameSizeSettingsBySceneWidth(_sceneWidth, engine::Screen::Width(), engine::Screen::Height());
}

VexTools::GameSizeSettings VexTools::GetGameSizeSettingsBySceneWidth(float _sceneWidth, int screenWidth,
                                                                     int screenHeight) {
    GameSizeSettings s;
    if (screenWidth <= 0 || screenHeight <= 0) {
        engine::Log::Error("[VexTools::GetGameSizeSettingsBySceneWidth] screen size " + std::to_string(screenWidth) +
                           "x" + std::to_string(screenHeight) + " is not usable");
        // The defaults go back: orthographic size 0, full viewport width and both pixel widths 0.
        return s;
    }
    const double a = static_cast<double>(screenWidth) / screenHeight;
    double b = 16.0 / 9.0;
    // The limits run from high to low because the first match wins. A 2160 by 1080 screen has a =
    // 2.0, fails the 2.04 test and takes b = 1.65. In each ultra-wide case b is smaller than a,
    // which keeps the viewport fraction below 1.
    if (a >= 2.15) {
        b = 16.0 / 9.0;
    } else if (a >= 2.13) {
        b = 1.8;
    } else if (a >= 2.04) {
        b = 1.7;
    } else if (a >= 1.99) {
        b = 1.65;
    } else if (a >= kUltraWide) {
        b = 1.6;
    }
    if (a >= kUltraWide) {
        // At 2400 by 1080, a is 2.22 and b is 1.78, so the fraction is 0.8, the game area 1920
        // pixels and the panel 480.
        s.CamRectWidth = static_cast<float>(b / a);
        s.GameScreenWidth = static_cast<int>(std::nearbyint(static_cast<double>(s.CamRectWidth) * screenWidth));
        // Subtracted rather than rounded separately, so the two widths add up to the screen width
        // exactly.
        s.ItemsPanelScreenWidth = screenWidth - s.GameScreenWidth;
        // The a terms cancel, leaving _sceneWidth / (2 * b): the viewport has aspect b, so the
        // full scene width fits it. A width of 1920 with b = 16/9 gives 540.
        s.CamOrthoSize = static_cast<float>(_sceneWidth / a * 0.5 * (a / b));
        s.IsCustomAspect = true;
    } else {
        // Only this branch rounds the size to a whole world unit.
        s.CamOrthoSize = static_cast<float>(std::nearbyint(_sceneWidth / a * 0.5));
        s.CamRectWidth = 1;
        s.GameScreenWidth = screenWidth;
        s.ItemsPanelScreenWidth = 0;
        s.IsCustomAspect = false;
    }
    return s;
}

bool VexTools::CheckIfAndroidPackageExists(const std::string& packageIDName) {
    // A failed bridge call and an answer without a value both end as "not exists".
    auto answer = sdk::PlatformBridge::Current().GetPackageInfo(packageIDName, 0);
    if (answer.IsOk() && answer.Value->has_value()) {
        engine::Log::Info("VexTools::CheckIfAndroidPackageExists: package '" + packageIDName + "' exists on device");
        return true;
    }
    engine::Log::Info("VexTools::CheckIfAndroidPackageExists: package '" + packageIDName + "' not exists on device");
    return false;
}

}  // namespace vextools
