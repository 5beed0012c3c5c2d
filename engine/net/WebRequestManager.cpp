#include "engine/net/WebRequestManager.h"

#include <cctype>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

static_assert(CURL_ERROR_SIZE <= 256, "WebRequest's error buffer must hold CURL_ERROR_SIZE bytes");

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// file:// URLs carry plain paths as the game builds them ("file://" + folder + name), so every byte
// that a URL would read specially is escaped here, '%' included.
std::string EscapePath(std::string_view path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Maps the package form "jar:file://D!/rest" onto "file://D/rest" and escapes file paths.
std::string ResolveUrl(const std::string& url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "jar:file://")) {
        const std::string_view inner = std::string_view(url).substr(11);
        const std::size_t bang = inner.find("!/");
        if (bang == std::string_view::npos) return url;
        std::string path(inner.substr(0, bang));
        path += inner.substr(bang + 1);
        return "file://" + EscapePath(path);
    }
    if (StartsWithNoCase(url, "file://")) {
        rest = std::string_view(url).substr(7);
        if (!rest.empty() && rest.front() == '/') return "file://" + EscapePath(rest);
    }
    return url;
}

struct ManagerState {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> active;
    bool networkEnabled = true;
    std::vector<std::filesystem::path> remoteFolders;
    bool polling = false;
    WebRequestManager::RequestObserver observer;

    ManagerState() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }

    ~ManagerState() {
        // Process exit: drop the transfers quietly; no callbacks run this late.
        for (auto& entry : active) {
            curl_multi_remove_handle(multi, entry.first);
            curl_easy_cleanup(entry.first);
        }
        active.clear();
        if (multi) curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// A folder or file path with "." and ".." resolved and no trailing separator.
std::filesystem::path Normalised(std::string_view path) {
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    if (!p.empty() && p.filename().empty() && p.has_relative_path()) p = p.parent_path();
    return p;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    (void)p;
    return f == folder.end();
}

void Release(ManagerState& state, CURL* easy) {
    curl_multi_remove_handle(state.multi, easy);
    curl_easy_cleanup(easy);
}

}  // namespace

std::size_t WebRequestManager::OnBody(char* data, std::size_t size, std::size_t count, void* request) {
    auto* req = static_cast<WebRequest*>(request);
    const std::size_t n = size * count;
    if (req->mContentLength < 0 && req->mEasy) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(req->mEasy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
            req->NoteContentLength(static_cast<std::int64_t>(length));
        }
    }
    return req->AppendBody(data, n) ? n : 0;
}

std::size_t WebRequestManager::OnHeader(char*, std::size_t size, std::size_t count, void* request) {
    static_cast<WebRequest*>(request)->mLastActivity = std::chrono::steady_clock::now();
    return size * count;
}

bool WebRequestManager::Start(const std::shared_ptr<WebRequest>& request) {
    ManagerState& state = State();
    WebRequest& req = *request;
    if (state.observer) state.observer(req.Method(), req.mUrl);

    const std::string url = ResolveUrl(req.mUrl);
    req.mNeedsNetwork = NeedsNetwork(req.mUrl);
    if (!state.networkEnabled && req.mNeedsNetwork) {
        req.Finish(WebRequestResult::ConnectionError, 0, "Network is switched off");
        req.RunCompleted();
        return false;
    }
    if (req.mToFile && !req.OpenFileSink()) {
        req.Finish(WebRequestResult::DataProcessingError, 0, req.mSinkError);
        req.RunCompleted();
        return false;
    }
    CURL* easy = state.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        req.DiscardFileSink();
        req.Finish(WebRequestResult::ConnectionError, 0, "Cannot create a transfer");
        req.RunCompleted();
        return false;
    }

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // libcurl waits 300 s for a connection and never gives up on a stalled body unless told.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(req.mConnectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(req.mLowSpeedTimeSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(req.mTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quarrow");
    req.mErrorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req.mErrorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestManager::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestManager::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &req);
    if (req.mVerb == WebRequest::Verb::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);

    req.mEasy = easy;
    req.mLastActivity = std::chrono::steady_clock::now();
    if (curl_multi_add_handle(state.multi, easy) != CURLM_OK) {
        req.mEasy = nullptr;
        curl_easy_cleanup(easy);
        req.DiscardFileSink();
        req.Finish(WebRequestResult::ConnectionError, 0, "Cannot start the transfer");
        req.RunCompleted();
        return false;
    }
    state.active.emplace(easy, request);
    // Begin connecting now rather than a frame later; this never waits.
    int running = 0;
    curl_multi_perform(state.multi, &running);
    return true;
}

bool WebRequestManager::Cancel(WebRequest& request) {
    if (!request.mEasy) return false;
    ManagerState& state = State();
    CURL* easy = static_cast<CURL*>(request.mEasy);
    request.mEasy = nullptr;
    Release(state, easy);
    state.active.erase(easy);
    return true;
}

void WebRequestManager::Poll() {
    ManagerState& state = State();
    // A completion callback that polls again must not finish requests underneath the outer pass.
    if (state.polling || !state.multi) return;
    state.polling = true;

    int running = 0;
    curl_multi_perform(state.multi, &running);

    // First settle every finished transfer (no user code runs here), then run the callbacks, which may
    // start or abort other requests freely.
    std::vector<std::shared_ptr<WebRequest>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(state.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        const auto it = state.active.find(easy);
        if (it == state.active.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(it->second);
        state.active.erase(it);
        WebRequest& req = *request;

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        req.NoteContentLength(static_cast<std::int64_t>(length));
        std::string curlError = req.mErrorBuffer[0] != '\0' ? std::string(req.mErrorBuffer.data())
                                                            : std::string(curl_easy_strerror(code));
        req.mEasy = nullptr;
        Release(state, easy);

        const bool isGet = req.mVerb == WebRequest::Verb::Get;
        if (code != CURLE_OK) {
            WebRequestResult result = WebRequestResult::ConnectionError;
            if (code == CURLE_WRITE_ERROR && !req.mSinkError.empty()) {
                result = WebRequestResult::DataProcessingError;
                curlError = req.mSinkError;
            } else if (code == CURLE_BAD_CONTENT_ENCODING) {
                result = WebRequestResult::DataProcessingError;
            }
            req.mData.clear();
            req.DiscardFileSink();
            req.Finish(result, status, std::move(curlError));
        } else if (status >= 400) {
            req.DiscardFileSink();
            req.Finish(WebRequestResult::ProtocolError, status, "HTTP status " + std::to_string(status));
        } else if (isGet && length >= 0 && req.mDownloaded != static_cast<std::uint64_t>(length)) {
            // libcurl reports a short body as a partial file; this guards any path that slips through.
            req.mData.clear();
            req.DiscardFileSink();
            req.Finish(WebRequestResult::ConnectionError, status,
                       "Received " + std::to_string(req.mDownloaded) + " bytes of a " + std::to_string(length) +
                           "-byte body");
        } else if (req.mToFile && !req.CommitFileSink()) {
            req.Finish(WebRequestResult::DataProcessingError, status, req.mSinkError);
        } else {
            req.Finish(WebRequestResult::Success, status, {});
        }
        finished.push_back(std::move(request));
    }

    // libcurl's own low-speed check averages over a window of several seconds, so a burst followed by
    // silence would run for that window on top of the limit; this cuts a silent transfer at the limit.
    const auto now = std::chrono::steady_clock::now();
    std::vector<CURL*> stalled;
    for (const auto& [easy, request] : state.active) {
        if (now - request->mLastActivity > std::chrono::seconds(request->mLowSpeedTimeSeconds)) stalled.push_back(easy);
    }
    for (CURL* easy : stalled) {
        const auto it = state.active.find(easy);
        std::shared_ptr<WebRequest> request = std::move(it->second);
        state.active.erase(it);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request->mEasy = nullptr;
        Release(state, easy);
        request->mData.clear();
        request->DiscardFileSink();
        request->Finish(WebRequestResult::ConnectionError, status,
                        "Transfer stalled: nothing received for " + std::to_string(request->mLowSpeedTimeSeconds) + " s");
        finished.push_back(std::move(request));
    }
    state.polling = false;

    for (const std::shared_ptr<WebRequest>& request : finished) request->RunCompleted();
}

void WebRequestManager::SetNetworkEnabled(bool enabled) {
    ManagerState& state = State();
    if (state.networkEnabled == enabled) return;
    state.networkEnabled = enabled;
    if (enabled) return;
    Log::Info("[WebRequestManager] network switched off");
    std::vector<std::shared_ptr<WebRequest>> cut;
    for (const auto& [easy, request] : state.active) {
        if (request->mNeedsNetwork) cut.push_back(request);
    }
    for (const std::shared_ptr<WebRequest>& request : cut) request->Abort();
}

bool WebRequestManager::IsNetworkEnabled() { return State().networkEnabled; }

void WebRequestManager::SetRemoteFolders(const std::vector<std::string>& folders) {
    std::vector<std::filesystem::path> normalised;
    for (const std::string& folder : folders) {
        if (!folder.empty()) normalised.push_back(Normalised(folder));
    }
    State().remoteFolders = std::move(normalised);
}

std::vector<std::string> WebRequestManager::RemoteFolders() {
    std::vector<std::string> out;
    for (const std::filesystem::path& p : State().remoteFolders) out.push_back(p.string());
    return out;
}

bool WebRequestManager::NeedsNetwork(const std::string& url) {
    if (StartsWithNoCase(url, "jar:file://")) return false;  // the package itself
    if (!StartsWithNoCase(url, "file://")) return true;
    const std::filesystem::path path = Normalised(std::string_view(url).substr(7));
    for (const std::filesystem::path& folder : State().remoteFolders) {
        if (IsInside(path, folder)) return true;
    }
    return false;
}

void WebRequestManager::SetRequestObserver(RequestObserver observer) { State().observer = std::move(observer); }

std::size_t WebRequestManager::ActiveCount() { return State().active.size(); }

void WebRequestManager::AbortAll() {
    ManagerState& state = State();
    std::vector<std::shared_ptr<WebRequest>> all;
    all.reserve(state.active.size());
    for (const auto& [easy, request] : state.active) all.push_back(request);
    for (const std::shared_ptr<WebRequest>& request : all) request->Abort();
}

}  // namespace engine
