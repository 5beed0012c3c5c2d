#pragma once

#include <string>
#include <string_view>

namespace brenlow::services {

/// Where level content lives: the content server, the bundles shipped in the package and the
/// download folder in persistent storage. Purely class-wide.
///
/// With P the persistent data folder and D the data path (the folder holding assets/):
///   server bundles      webpath + "/StreamingAssets/" + platform + "/bundles/"
///   shipped bundles     "jar:file://" + D + "!/assets/bundles/"
///   download folder     P + "/brenlow_tavelin_dlc/" (with "file://" in front for web requests)
class FileUtils {
public:
    FileUtils() = delete;

    /// Folder of the downloaded content below the persistent data folder.
    static constexpr std::string_view DLCFolderName = "brenlow_tavelin_dlc";
    /// Relative folder of level scene bundles below a bundles folder.
    static constexpr std::string_view ScenesFolder = "scenes/";

    /// Sets the content server's base URL; "{DATA}" stands for the data path, a trailing '/' is dropped.
    static void SetWebPath(std::string webpath);
    /// The content server's base URL in use: the one set, else the build settings' webpath.
    static std::string WebPath();
    /// Forgets the base URL set (tests), so the build settings' value applies again.
    static void ResetWebPath();

    /// webpath + "/StreamingAssets/".
    static std::string GetWebStreamingAssetsPath();
    /// GetWebStreamingAssetsPath() + platform + "/bundles/" ("Android/bundles/").
    static std::string GetWebPathBundles();
    /// "jar:file://" + D + "!/assets/bundles/": the shipped bundles.
    static std::string GetLocalPathBundles();
    /// P + "/brenlow_tavelin_dlc/", with "file://" in front unless `getLocal`; creates the folder.
    static std::string GetDLCPath(bool getLocal);
    /// "file://" + P + "/brenlow_tavelin_dlc/"; creates the folder.
    static std::string GetDLCPath();
    /// GetDLCPath() + "bundles/".
    static std::string GetDLCPathBundles();

    /// True for a non-empty name of letters, digits, '_' and '-' only (at most 128 characters): a
    /// name that stays inside the folder it is joined to.
    static bool IsSafeFileName(std::string_view name);
    /// True when every '/'-separated segment of `relative` is a safe file name.
    static bool IsSafeRelativePath(std::string_view relative);
    /// ASCII lower case.
    static std::string ToLower(std::string_view text);

    /// "scenes/" + the scene name lower-cased: the name a scene's bundle is opened by; "" (with one
    /// error line) for an unsafe scene name.
    static std::string SceneBundleName(std::string_view sceneName);
    /// The server URL of a scene's bundle, the scene name as written; "" (one error line) when unsafe.
    static std::string GetWebSceneBundleURL(std::string_view sceneName);
    /// The plain path of a downloaded scene bundle, P/brenlow_tavelin_dlc/bundles/scenes/ + the scene
    /// name as written; "" (one error line) when unsafe. Add ".manifest" for its manifest.
    static std::string GetDLCSceneBundleFile(std::string_view sceneName);

    /// A "file://" URL or a plain path without the "file://" prefix.
    static std::string StripFileScheme(std::string_view url);
    /// The entry of `folder` whose name equals `name` ignoring ASCII case (the exact name first);
    /// "" when there is none. Looks only directly inside `folder`.
    static std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);
};

}  // namespace brenlow::services
