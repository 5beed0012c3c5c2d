#include "services/FileUtils.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "game/state/BuildSettings.h"

namespace brenlow::services {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::size_t kMaxNameLength = 128;

// A function-local static is built on first use, so it is ready even for code running during
// static initialization. An empty optional means no override, which differs from an override set
// to an empty string.
std::optional<std::string>& SetWebPathValue() {
    static std::optional<std::string> value;
    return value;
}

// Replaces the first placeholder only, then drops trailing slashes, since callers append
// "/StreamingAssets/": "host/data//" becomes "host/data".
std::string ResolveWebPath(std::string webpath) {
    const std::string_view placeholder = game::BuildSettings::DataPlaceholder;
    const std::size_t at = webpath.find(placeholder);
    if (at != std::string::npos) webpath.replace(at, placeholder.size(), engine::Application::DataPath());
    while (!webpath.empty() && webpath.back() == '/') webpath.pop_back();
    return webpath;
}

std::string DLCFolder() {
    return engine::Application::PersistentDataPath() + "/" + std::string(FileUtils::DLCFolderName) + "/";
}

// The download folder may be deleted while the game runs; every path request makes it again.
void EnsureFolder(const std::string& path) {
    // The error_code overloads keep file system failures from throwing; a folder that cannot be
    // made is logged and the caller still gets its path.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return;
    std::filesystem::create_directories(path, ec);
    if (ec) engine::Log::Error("[FileUtils] cannot create folder " + path + ": " + ec.message());
}

bool IsSafeChar(char c) {
    // Plain ASCII ranges, independent of the locale. Dots and slashes are left out, so a name can
    // neither climb to a parent folder nor carry an extension.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool CheckScene(std::string_view sceneName) {
    if (FileUtils::IsSafeFileName(sceneName)) return true;
    // The name is cut to 128 characters, so an oversized one cannot flood the log.
    engine::Log::Error("[FileUtils] refused scene name \"" + std::string(sceneName.substr(0, kMaxNameLength)) +
                       "\": only letters, digits, '_' and '-' are allowed");
    return false;
}

}  // namespace

void FileUtils::SetWebPath(std::string webpath) { SetWebPathValue() = ResolveWebPath(std::move(webpath)); }

std::string FileUtils::WebPath() {
    // An override was resolved when it was set; the build settings' address is resolved anew on
    // each call.
    if (SetWebPathValue()) return *SetWebPathValue();
    return ResolveWebPath(game::BuildSettings::Current().webpath);
}

void FileUtils::ResetWebPath() { SetWebPathValue().reset(); }

std::string FileUtils::GetWebStreamingAssetsPath() { return WebPath() + "/StreamingAssets/"; }

std::string FileUtils::GetWebPathBundles() {
    return GetWebStreamingAssetsPath() + engine::Application::Platform() + "/bundles/";
}

std::string FileUtils::GetLocalPathBundles() {
    // The jar form addresses entries inside the Android package, where "!" separates the archive
    // from the path within it.
    return "jar:file://" + engine::Application::DataPath() + "!/assets/bundles/";
}

std::string FileUtils::GetDLCPath(bool getLocal) {
    const std::string local = DLCFolder();
    EnsureFolder(local);
    // Both forms end in a slash, so callers append directly.
    return getLocal ? local : std::string(kFileScheme) + local;
}

std::string FileUtils::GetDLCPath() { return GetDLCPath(false); }

std::string FileUtils::GetDLCPathBundles() { return GetDLCPath() + "bundles/"; }

bool FileUtils::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name)
        if (!IsSafeChar(c)) return false;
    return true;
}

bool FileUtils::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view segment =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty segment fails too, so "/a", "a//b" and "a/" are refused, as is "..". For "a/b"
        // the segments "a" and "b" are checked in turn.
        if (!IsSafeFileName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string FileUtils::ToLower(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change; other bytes, such as those of UTF-8 sequences, stay as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string FileUtils::SceneBundleName(std::string_view sceneName) {
    if (!CheckScene(sceneName)) return {};
    // Lower-cases folder and name together, while the web address and the download file keep the
    // scene name's case.
    return ToLower(std::string(ScenesFolder) + std::string(sceneName));
}

std::string FileUtils::GetWebSceneBundleURL(std::string_view sceneName) {
    if (!CheckScene(sceneName)) return {};
    return GetWebPathBundles() + std::string(ScenesFolder) + std::string(sceneName);
}

std::string FileUtils::GetDLCSceneBundleFile(std::string_view sceneName) {
    if (!CheckScene(sceneName)) return {};
    // Asking for the path creates the download folder itself, but not the subfolders below it.
    return GetDLCPath(true) + "bundles/" + std::string(ScenesFolder) + std::string(sceneName);
}

std::string FileUtils::StripFileScheme(std::string_view url) {
    // An address without the scheme passes through unchanged, so both forms are accepted.
    if (url.substr(0, kFileScheme.size()) == kFileScheme) url.remove_prefix(kFileScheme.size());
    return std::string(url);
}

std::string FileUtils::FindFileIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    const std::filesystem::path dir(folder);
    // An exact match wins over names that differ only in case; among those, the first in the
    // unspecified directory order is taken.
    if (std::filesystem::is_regular_file(dir / std::string(name), ec)) return std::string(name);
    const std::string wanted = ToLower(name);
    std::filesystem::directory_iterator it(dir, ec);
    // A folder that is missing or unreadable counts as no match.
    if (ec) return {};
    for (const auto& entry : it) {
        const std::string entryName = entry.path().filename().string();
        // Returns the name as spelled on disk, without the folder.
        if (ToLower(entryName) == wanted && entry.is_regular_file(ec)) return entryName;
    }
    return {};
}

// The engine's reset (tests, tools) goes back to the content address of the build settings.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&FileUtils::ResetWebPath);

}  // namespace brenlow::services
