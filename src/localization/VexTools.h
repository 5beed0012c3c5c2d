#pragma once

#include <string>

namespace vextools {

/// Small device helpers: the device locale, screen ratios, the camera sizing of level scenes and
/// the installed-application check.
class VexTools {
public:
    VexTools() = delete;

    /// The device's locale codes (empty when unknown).
    struct DeviceLanguageData {
        std::string LangCode;
        std::string RegionCode;
        std::string ScriptCode;
    };

    /// How a level scene's camera fills the screen.
    struct GameSizeSettings {
        float CamOrthoSize = 0;          ///< orthographic half height in world units
        float CamRectWidth = 1;          ///< viewport width as a fraction of the screen width
        int GameScreenWidth = 0;         ///< pixels of the game area
        int ItemsPanelScreenWidth = 0;   ///< pixels left beside it on an ultra-wide screen
        bool IsCustomAspect = false;     ///< the viewport is narrowed to a target ratio
    };

    /// The device locale through the platform bridge; a failing call leaves the later codes empty.
    static DeviceLanguageData GetAndroidDeviceLanguageData();
    /// Screen height / width, rounded to 2 decimals (halves to even).
    static double GetCurRatioDouble();
    /// The ratio for a given screen.
    static double GetCurRatioDouble(int screenWidth, int screenHeight);
    /// Width / height of at least 1.94.
    static bool IsUltraWideScreen();
    /// The test for a given screen.
    static bool IsUltraWideScreen(int screenWidth, int screenHeight);
    /// Camera sizing of a level scene `sceneWidth` world units wide on the current screen.
    static GameSizeSettings GetGameSizeSettingsBySceneWidth(float _sceneWidth);
    /// Camera sizing on a given screen.
    static GameSizeSettings GetGameSizeSettingsBySceneWidth(float _sceneWidth, int screenWidth, int screenHeight);
    /// True when the package manager knows the application `packageIDName`.
    static bool CheckIfAndroidPackageExists(const std::string& packageIDName);
};

}  // namespace vextools
