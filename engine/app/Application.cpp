/*
 * Keeps the application's process-wide settings in one AppState, guarded by its mutex except for
 * the atomic quit flag. The folder paths are worked out on first request and then remembered until
 * they are set again or Reset. Helpers ending in Locked expect the caller to hold the mutex and
 * hand back an error text, which is logged after unlocking. The URL handler and the crash
 * reporter's installation likewise run outside the lock.
 */
#include "engine/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxUrlLength = 8192;

#ifdef QUARROW_DEV_BUILD
constexpr bool kDevelopmentByDefault = true;
#else
constexpr bool kDevelopmentByDefault = false;
#endif

struct AppState {
    std::mutex mutex;
    std::string version = "0.0.0";
    std::string identifier = "quarrow";
    std::string platform = "Android";
    std::string persistentPath;  // empty: default
    // Set once the folder is known to exist. It has to be cleared whenever persistentPath changes,
    // or the new folder would not be created.
    bool persistentReady = false;
    std::string dataPath;  // empty: search
    std::vector<std::string> openedUrls;
    Application::OpenURLHandler urlHandler;
    int targetFrameRate = -1;
    bool multiTouch = true;
    bool development = kDevelopmentByDefault;
    std::atomic<bool> quit{false};
};

// A function-local static is built on first use, and C++ makes that thread-safe, so callers do not
// depend on initialisation order.
AppState& State() {
    static AppState state;
    return state;
}

// A lone "/" is kept, because removing it would leave an empty path: "/data//" becomes "/data",
// "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Resolves against the current folder at the time of the call, so a later change of folder has no
// effect. "." and ".." are removed from the text alone, without following links: "data/../x/"
// called in /home gives "/home/x".
std::string MakeAbsolute(std::string_view path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(std::string(path)), ec);
    if (ec) p = fs::path(std::string(path));
    return WithoutTrailingSlash(p.lexically_normal().string());
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over in favour of the user database.
    if (home && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buf[4096];
    // The found strings live in buf, so the return copies them into a std::string before buf goes
    // away. A failed lookup gives an empty string.
    if (getpwuid_r(getuid(), &entry, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Accepts a scheme that starts with a letter, a colon and at least one character after it.
// "mailto:x" passes; "//host", ":x" and "http:" do not.
bool IsValidUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters. As it is, UTF-8 text passes.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

// Caller holds the mutex. A failure is returned in `problem` so it is logged after unlocking
// (a log listener may well ask for the data folder).
std::string PersistentPathLocked(AppState& s, std::string& problem) {
    if (s.persistentPath.empty()) s.persistentPath = Application::DefaultPersistentDataPath();
    if (!s.persistentReady) {
        // Files below the data folder are opened without following links and only when regular.
        Files::SetDataFolder(s.persistentPath);
        std::error_code ec;
        fs::create_directories(s.persistentPath, ec);
        if (ec || !fs::is_directory(s.persistentPath, ec)) {
            // The flag stays false, so the next request tries again and reports again. The path is
            // returned even so, and callers cannot tell from it that the folder is missing.
            problem = "[Application] cannot create the persistent data folder " + s.persistentPath;
        } else {
            s.persistentReady = true;
        }
    }
    return s.persistentPath;
}

// Declared early because DataPath calls it ahead of its definition, which itself needs
// Application::FindDataPath.
std::string DataPathLocked(AppState& s, std::string& problem);

}  // namespace

std::string Application::Version() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.version;
}

void Application::SetVersion(std::string_view version) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.version = version;
}

std::string Application::Identifier() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.identifier;
}

void Application::SetIdentifier(std::string_view identifier) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.identifier = identifier;
}

std::string Application::Platform() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.platform;
}

void Application::SetPlatform(std::string_view platform) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.platform = platform;
}

std::string Application::DefaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return WithoutTrailingSlash(std::string(xdg)) + "/quarrow";
    const std::string home = HomeFolder();
    if (!home.empty()) return WithoutTrailingSlash(home) + "/.local/share/quarrow";
    // Last resort when neither variable nor the user database gives an absolute folder: a hidden
    // folder below the current one.
    return MakeAbsolute(".quarrow-data");
}

std::string Application::PersistentDataPath() {
    AppState& s = State();
    std::string problem;
    std::string path;
    {
        std::lock_guard lock(s.mutex);
        path = PersistentPathLocked(s, problem);
    }
    if (!problem.empty()) Log::Error(problem);
    return path;
}

void Application::SetPersistentDataPath(std::string_view path) {
    AppState& s = State();
    std::string folder;
    std::string version;
    std::string problem;
    {
        std::lock_guard lock(s.mutex);
        s.persistentPath = path.empty() ? std::string() : MakeAbsolute(path);
        s.persistentReady = false;
        Files::SetDataFolder(s.persistentPath);
        // With no crash handler to re-point, creating the folder waits until PersistentDataPath is
        // first called.
        if (!CrashReporter::IsInstalled()) return;
        // PersistentDataPath would lock the mutex a second time, which std::mutex does not allow,
        // so the Locked helper is used here.
        folder = PersistentPathLocked(s, problem) + "/crash_reports";
        version = s.version;
    }
    if (!problem.empty()) Log::Error(problem);
    CrashReporter::Install(folder, version);
}

// Climbs from each start to the root before trying the next one, so the order of the starts
// decides. From /opt/game/bin it looks for assets in /opt/game/bin, /opt/game, /opt and then /.
std::optional<std::string> Application::FindDataPath(const std::vector<std::string>& startFolders) {
    for (const std::string& start : startFolders) {
        if (start.empty()) continue;
        std::error_code ec;
        fs::path dir = fs::absolute(start, ec).lexically_normal();
        if (ec) continue;
        while (true) {
            if (fs::is_directory(dir / "assets", ec)) return WithoutTrailingSlash(dir.string());
            // The parent of "/" is "/" itself, so the climb would not end without this test.
            if (!dir.has_relative_path()) break;  // reached the root
            dir = dir.parent_path();
        }
    }
    return std::nullopt;
}

std::string Application::DataPath() {
    AppState& s = State();
    std::string problem;
    std::string path;
    {
        std::lock_guard lock(s.mutex);
        path = DataPathLocked(s, problem);
    }
    if (!problem.empty()) Log::Error(problem);
    return path;
}

namespace {

std::string DataPathLocked(AppState& s, std::string& problem) {
    if (!s.dataPath.empty()) return s.dataPath;
    std::vector<std::string> starts;
    std::error_code ec;
    // On Linux this link names the running executable, so the search works whatever folder the
    // program was started from.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) starts.push_back(exe.parent_path().string());
    const fs::path cwd = fs::current_path(ec);
    if (!ec) starts.push_back(cwd.string());
    if (auto found = Application::FindDataPath(starts)) {
        s.dataPath = *found;
    } else {
        // ec still holds the outcome of current_path, as FindDataPath uses its own. The fallback
        // is remembered like a found folder, so the problem is reported once and not on each call.
        s.dataPath = ec ? std::string(".") : cwd.string();
        problem = "[Application] no folder with assets/ found above the executable or the current folder; using " +
                  s.dataPath;
    }
    return s.dataPath;
}

}  // namespace

void Application::SetDataPath(std::string_view path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataPath = path.empty() ? std::string() : MakeAbsolute(path);
}

bool Application::OpenURL(std::string_view url) {
    if (!IsValidUrl(url)) {
        Log::Error("[Application] OpenURL refused an address that is not an absolute URL without blanks");
        return false;
    }
    AppState& s = State();
    OpenURLHandler handler;
    const std::string address(url);
    {
        std::lock_guard lock(s.mutex);
        s.openedUrls.push_back(address);
        // The handler is copied under the lock and called after it, so it may itself call
        // Application, even to replace the handler. With none set, the address is still recorded
        // and the result is true.
        handler = s.urlHandler;
    }
    if (handler) handler(address);
    return true;
}

std::vector<std::string> Application::OpenedURLs() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.openedUrls;
}

void Application::ClearOpenedURLs() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.openedUrls.clear();
}

void Application::SetOpenURLHandler(OpenURLHandler handler) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.urlHandler = std::move(handler);
}

int Application::TargetFrameRate() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.targetFrameRate = framesPerSecond < 1 ? -1 : framesPerSecond;
}

bool Application::MultiTouchEnabled() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.multiTouch;
}

void Application::SetMultiTouchEnabled(bool enabled) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.multiTouch = enabled;
}

bool Application::IsDevelopmentBuild() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.development;
}

void Application::SetDevelopmentBuild(bool development) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.development = development;
}

// The atomic flag needs no mutex, so the frame loop can poll it without waiting for the settings.
void Application::Quit() { State().quit.store(true); }
bool Application::IsQuitRequested() { return State().quit.load(); }
void Application::ClearQuitRequest() { State().quit.store(false); }

// Goes through PersistentDataPath, so the crash report functions below also create the data folder
// if it is missing.
std::string Application::CrashReportsPath() { return PersistentDataPath() + "/crash_reports"; }

bool Application::InstallCrashHandler() { return CrashReporter::Install(CrashReportsPath(), Version()); }

std::vector<CrashReport> Application::CrashReports() { return CrashReporter::List(CrashReportsPath()); }

bool Application::RemoveCrashReport(std::string_view name) { return CrashReporter::Remove(CrashReportsPath(), name); }

int Application::RemoveAllCrashReports() { return CrashReporter::RemoveAll(CrashReportsPath()); }

// Repeats the initial values of AppState, so a changed default or a new field has to be entered in
// both places. Clearing the paths makes the next request work them out afresh from the
// environment.
void Application::Reset() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.version = "0.0.0";
    s.identifier = "quarrow";
    s.platform = "Android";
    s.persistentPath.clear();
    s.persistentReady = false;
    Files::SetDataFolder("");
    s.dataPath.clear();
    s.openedUrls.clear();
    s.urlHandler = nullptr;
    s.targetFrameRate = -1;
    s.multiTouch = true;
    s.development = kDevelopmentByDefault;
    s.quit.store(false);
}

}  // namespace engine
