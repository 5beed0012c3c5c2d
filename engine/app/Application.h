#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/CrashReporter.h"

namespace engine {

/// Facts about the running application and the few things it asks of its platform. The launcher
/// sets the values that come from the build settings and the command line before the game starts.
/// Every member may be called from any thread; the URL handler runs on the calling thread.
class Application {
public:
    /// Receives each address the game asks to open (set by the window backend).
    using OpenURLHandler = std::function<void(const std::string& url)>;

    /// The application's version text ("0.0.0" until the launcher sets it).
    static std::string Version();
    /// Sets the version text.
    static void SetVersion(std::string_view version);
    /// The package identifier ("quarrow" until the launcher sets it).
    static std::string Identifier();
    /// Sets the package identifier.
    static void SetIdentifier(std::string_view identifier);
    /// The platform name whose content paths the game uses ("Android" by default).
    static std::string Platform();
    /// Sets the platform name.
    static void SetPlatform(std::string_view platform);

    /// The folder for files the game writes, without a trailing slash; created on first use.
    /// Default: $XDG_DATA_HOME/quarrow, else ~/.local/share/quarrow.
    static std::string PersistentDataPath();
    /// Overrides the persistent data folder (the launcher's --data-dir); a relative path is made
    /// absolute now. An empty path goes back to the default. Re-points an installed crash handler.
    static void SetPersistentDataPath(std::string_view path);
    /// The default persistent data folder for the current environment.
    static std::string DefaultPersistentDataPath();

    /// The folder that holds the package's assets/, without a trailing slash. Default: the first
    /// folder holding assets/ found upward from the executable's folder, then from the current folder.
    static std::string DataPath();
    /// Sets the data path (the launcher does); an empty path goes back to searching.
    static void SetDataPath(std::string_view path);
    /// The first of `startFolders` or their ancestors that holds an assets/ folder, or none.
    static std::optional<std::string> FindDataPath(const std::vector<std::string>& startFolders);

    /// Asks the platform to open an address. It must be an absolute URL ("scheme:rest") without
    /// blanks or control characters; anything else is refused with an error line and false.
    /// Accepted addresses are recorded and passed to the handler, if one is set.
    static bool OpenURL(std::string_view url);
    /// Every address accepted by OpenURL so far, in order.
    static std::vector<std::string> OpenedURLs();
    /// Forgets the recorded addresses.
    static void ClearOpenedURLs();
    /// Sets (or clears, with an empty function) the handler that really opens addresses.
    static void SetOpenURLHandler(OpenURLHandler handler);

    /// Frames per second the frame loop aims for; -1 means the platform's default.
    static int TargetFrameRate();
    /// Sets the target frame rate (values below 1 mean the platform's default, -1).
    static void SetTargetFrameRate(int framesPerSecond);
    /// Whether more than one touch is delivered.
    static bool MultiTouchEnabled();
    /// Switches multi-touch delivery.
    static void SetMultiTouchEnabled(bool enabled);

    /// Asks the frame loop to end after the current frame.
    static void Quit();
    /// True once Quit was called.
    static bool IsQuitRequested();
    /// Withdraws a quit request (tests and restarts of the loop).
    static void ClearQuitRequest();

    /// Installs the fatal-signal handler that writes a report into CrashReportsPath().
    static bool InstallCrashHandler();
    /// The folder of crash reports: <persistent data>/crash_reports.
    static std::string CrashReportsPath();
    /// Reports left by earlier runs, oldest first.
    static std::vector<CrashReport> CrashReports();
    /// Removes one report by its file name.
    static bool RemoveCrashReport(std::string_view name);
    /// Removes every report; returns how many were removed.
    static int RemoveAllCrashReports();

    /// True in a development build: the debug tools (debug panel, log file, cursor) exist. Chosen by
    /// the build option QUARROW_DEV_BUILD (the default) and at run time by the launcher's --dev.
    static bool IsDevelopmentBuild();
    /// Makes this a development build or not (the launcher, before the game starts; tests).
    static void SetDevelopmentBuild(bool development);

    /// Back to the defaults of every setting except the installed crash handler (tests).
    static void Reset();
};

}  // namespace engine
