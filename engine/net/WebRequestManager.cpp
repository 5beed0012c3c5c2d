/*
 * Runs web requests on one libcurl multi handle, held with the other shared state in a single
 * ManagerState. Start checks the network switch and the address and opens the file sink;
 * BeginTransfer then sets up an easy handle and enters it in the active map, whose shared_ptr
 * keeps the request alive while libcurl holds a raw pointer to it. During curl_multi_perform
 * libcurl calls OnHeader and OnBody, which fill the request. Poll has to be called repeatedly: it
 * settles finished transfers, cuts silent or slow ones, follows redirects and runs callbacks.
 * There are no locks, so everything belongs on one thread.
 */
#include "engine/net/WebRequestManager.h"

#include <cctype>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/log/Log.h"
#include "engine/net/AddressRules.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

// libcurl writes its message into the request's buffer without being told the size, so a larger
// CURL_ERROR_SIZE has to stop the build.
static_assert(CURL_ERROR_SIZE <= 256, "WebRequest's error buffer must hold CURL_ERROR_SIZE bytes");

// Five redirects are followed; when a sixth redirect arrives, mRedirects is already 5 and Poll
// ends the request.
constexpr int kMaxRedirects = 5;
// After a network download failed, a retry is usually due within a second.
constexpr auto kRetryWindow = std::chrono::seconds(1);

// This takes in statuses such as 304 that name no target; Poll ends those as a ProtocolError.
bool IsRedirectStatus(long status) { return status >= 300 && status < 400; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for negative values, hence the cast. `prefix` must be in lower case
        // already.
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
            // The two halves of the byte become two hex digits: a space, 0x20, gives "%20". Since
            // '%' itself becomes "%25", a folder really named "a%20b" still reaches the file
            // system under that name after libcurl decodes it.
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
        // A package address without "!/" comes back unchanged; Url::Parse refuses it for the same
        // lack.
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

// The map is keyed by easy handle because that is what libcurl reports for a finished transfer. An
// entry exists from BeginTransfer until the transfer is settled, cut or cancelled, and erasing it
// may drop the last reference to the request.
struct ManagerState {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> active;
    bool networkEnabled = true;
    std::vector<std::filesystem::path> remoteFolders;
    bool polling = false;
    WebRequestManager::RequestObserver observer;
    // When a network download last failed after reaching the network (never, at first).
    std::chrono::steady_clock::time_point lastNetworkFailure{};
    // The clock's zero point is unspecified and may be recent, so a default time alone could pass
    // for a fresh failure.
    bool anyNetworkFailure = false;

    ManagerState() {
        // Runs on the first call of State(), before the multi handle is made. curl_multi_init can
        // return null, which BeginTransfer and Poll check for.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }

    ~ManagerState() {
        // Process exit: drop the transfers quietly; no callbacks run this late.
        for (auto& entry : active) {
            // Easy handles leave the multi handle before being freed, and the multi handle goes
            // before the global clean-up. Clearing the map in between lets requests held by nobody
            // else delete their temporary files.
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
    // "/a/b/../c/" first becomes "/a/c/" and then "/a/c". A trailing separator would count as an
    // empty last element and spoil the comparison in IsInside; the root "/" has no relative part
    // and is kept.
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    if (!p.empty() && p.filename().empty() && p.has_relative_path()) p = p.parent_path();
    return p;
}

// Compares whole path elements, so "/data/remote2" is not inside "/data/remote" although its text
// begins the same way. A folder is inside itself. Both paths must have gone through Normalised.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    (void)p;
    return f == folder.end();
}

// The handle is invalid afterwards, so callers read what they need from it first and clear the
// request's mEasy. Removing the map entry is left to them too.
void Release(ManagerState& state, CURL* easy) {
    curl_multi_remove_handle(state.multi, easy);
    curl_easy_cleanup(easy);
}

}  // namespace

std::size_t WebRequestManager::OnBody(char* data, std::size_t size, std::size_t count, void* request) {
    auto* req = static_cast<WebRequest*>(request);
    const std::size_t n = size * count;
    // The body of a redirect is not the resource: it is dropped, and the target is fetched next.
    if (req->mIsRedirectResponse) {
        req->mLastActivity = std::chrono::steady_clock::now();
        return n;
    }
    // Asks for the length as long as none has been noted, so that AppendBody can work out
    // progress.
    if (req->mContentLength < 0 && req->mEasy) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(req->mEasy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
            req->NoteContentLength(static_cast<std::int64_t>(length));
        }
    }
    // Returning a count other than n makes libcurl end the transfer with CURLE_WRITE_ERROR; Poll
    // then reads the reason from mSinkError.
    return req->AppendBody(data, n) ? n : 0;
}

std::size_t WebRequestManager::OnHeader(char* data, std::size_t size, std::size_t count, void* request) {
    auto* req = static_cast<WebRequest*>(request);
    const std::size_t n = size * count;
    req->mLastActivity = std::chrono::steady_clock::now();
    const std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") req->mIsRedirectResponse = false;
    // libcurl passes one header line per call, and the empty line closes the block. Until then
    // just the activity time is of use.
    if ((line != "\r\n" && line != "\n") || !req->mEasy) return n;
    // The end of a response's headers: what it is and how long it will be are known now.
    CURL* easy = static_cast<CURL*>(req->mEasy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return n;  // an interim response; the real one follows
    if (IsRedirectStatus(status)) {
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        req->mIsRedirectResponse = location != nullptr;
        return n;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
        req->NoteContentLength(static_cast<std::int64_t>(length));
        // A HEAD is exempt because its Content-Length describes a body that is not sent. With a
        // limit of 1000, an announced 1000 passes and 1001 ends here. A response without a length
        // is held to the limit by AppendBody instead.
        if (req->mVerb == WebRequest::Verb::Get && req->mMaxBytes > 0 &&
            static_cast<std::uint64_t>(length) > req->mMaxBytes) {
            req->mSinkError = "the announced body of " + std::to_string(length) + " bytes is over its limit of " +
                              std::to_string(req->mMaxBytes) + " bytes";
            // Taking none of the line fails the transfer with CURLE_WRITE_ERROR before any body
            // byte is stored, and Poll reports mSinkError.
            return 0;
        }
    }
    return n;
}

// False means the request is already finished and its callback has run, so the caller must not
// finish it again.
bool WebRequestManager::Start(const std::shared_ptr<WebRequest>& request) {
    ManagerState& state = State();
    WebRequest& req = *request;
    // Called before the checks, so the observer also hears of requests that are then refused.
    if (state.observer) state.observer(req.Method(), req.mUrl);

    // Tested on the resolved form, so that a package address counts as a file too.
    req.mIsFileUrl = StartsWithNoCase(ResolveUrl(req.mUrl), "file://");
    req.mNeedsNetwork = NeedsNetwork(req.mUrl);
    // A file inside a remote folder counts as network here and fails like an http address.
    if (!state.networkEnabled && req.mNeedsNetwork) {
        req.Finish(WebRequestResult::ConnectionError, 0, "Network is switched off");
        req.RunCompleted();
        return false;
    }
    // The address is checked as parsed; the text that names it is not logged (it may hold secrets).
    if (std::string refused = AddressRules::CheckRequest(req.mUrl); !refused.empty()) {
        Log::Error(std::string("[WebRequest] ") + req.Method() + " refused: " + refused);
        req.Finish(WebRequestResult::ConnectionError, 0, "Refused address: " + refused);
        req.RunCompleted();
        return false;
    }
    // Comes after the address check, so a refused address leaves no temporary file behind.
    if (req.mToFile && !req.OpenFileSink()) {
        req.Finish(WebRequestResult::DataProcessingError, 0, req.mSinkError);
        req.RunCompleted();
        return false;
    }
    // Set once here and not in BeginTransfer, so the time limit from the size spans all redirects
    // of the request.
    req.mStartedAt = std::chrono::steady_clock::now();
    return BeginTransfer(request, req.mUrl);
}

// Used for the first address and for each redirect target. On failure it finishes the request and
// runs the callback itself; callers must do neither.
bool WebRequestManager::BeginTransfer(const std::shared_ptr<WebRequest>& request, const std::string& address) {
    ManagerState& state = State();
    WebRequest& req = *request;
    // Kept because Poll judges the next redirect against the address that led to it.
    req.mCurrentUrl = address;
    req.mIsRedirectResponse = false;
    std::string url = ResolveUrl(address);
    // libcurl is given exactly the address that was checked, in the form its own parser produced.
    if (!req.mIsFileUrl) {
        if (auto parsed = Url::Parse(address)) url = parsed->normalized;
    }
    CURL* easy = state.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        req.DiscardFileSink();
        req.Finish(WebRequestResult::ConnectionError, 0, "Cannot create a transfer");
        req.RunCompleted();
        return false;
    }

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed by Poll, each target checked by the address rules first.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl waits 300 s for a connection and never gives up on a stalled body unless told.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(req.mConnectTimeoutSeconds));
    // Together with the next option this ends a transfer that averages under 1 byte per second for
    // the given time.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(req.mLowSpeedTimeSeconds));
    // 0 means no overall limit to libcurl as well.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(req.mTimeoutSeconds));
    // The first option checks the certificate's chain, the second that it was issued for this
    // host; 2 is the value that demands the match.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quarrow");
    // libcurl need not fill the buffer on failure, so an empty one tells Poll to use the general
    // text for the code. It also clears what an earlier hop left.
    req.mErrorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req.mErrorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestManager::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestManager::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &req);
    if (req.mVerb == WebRequest::Verb::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);

    // Must be set before curl_multi_perform below, since OnHeader and OnBody ask this handle for
    // status and length.
    req.mEasy = easy;
    req.mLastActivity = std::chrono::steady_clock::now();
    if (curl_multi_add_handle(state.multi, easy) != CURLM_OK) {
        // The handle did not join the multi handle, so it is freed directly and not through
        // Release. With mEasy cleared first, nothing that the callback does can reach the freed
        // handle.
        req.mEasy = nullptr;
        curl_easy_cleanup(easy);
        req.DiscardFileSink();
        req.Finish(WebRequestResult::ConnectionError, 0, "Cannot start the transfer");
        req.RunCompleted();
        return false;
    }
    // From here on the map's reference keeps the request alive for the raw pointers given to
    // libcurl. A transfer that ends within the perform call below stays in the map until Poll
    // collects its message.
    state.active.emplace(easy, request);
    // Begin connecting now rather than a frame later; this never waits.
    int running = 0;
    curl_multi_perform(state.multi, &running);
    return true;
}

// Stops the transfer without finishing the request, which Abort does next. The caller must hold
// its own reference, because the erase may drop the last one held here. False means that no
// transfer was running.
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
    // Redirects wait until the message loop is over, because BeginTransfer drives libcurl again
    // and may run a callback on failure.
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> redirected;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(state.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The message does not outlive the removal of its handle, so the handle and the result are
        // copied out now.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        const auto it = state.active.find(easy);
        if (it == state.active.end()) continue;
        // Takes over the map's reference, so the request lives on until its callback has run.
        std::shared_ptr<WebRequest> request = std::move(it->second);
        state.active.erase(it);
        WebRequest& req = *request;

        // Everything asked of the handle has to be read before Release. The redirect address
        // belongs to the handle as well, which is why it is copied into a string.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        req.NoteContentLength(static_cast<std::int64_t>(length));
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        const std::string redirectTo = location ? std::string(location) : std::string();
        std::string curlError = req.mErrorBuffer[0] != '\0' ? std::string(req.mErrorBuffer.data())
                                                            : std::string(curl_easy_strerror(code));
        req.mEasy = nullptr;
        Release(state, easy);

        const bool isGet = req.mVerb == WebRequest::Verb::Get;
        // The order of the branches matters: a redirect with a target is handled first, then
        // transfer errors, then statuses, and the file is committed last.
        if (code == CURLE_OK && IsRedirectStatus(status) && !redirectTo.empty()) {
            if (req.mRedirects >= kMaxRedirects) {
                req.DiscardFileSink();
                req.Finish(WebRequestResult::ConnectionError, status,
                           "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
            } else if (std::string refused = AddressRules::CheckRedirect(req.mCurrentUrl, redirectTo); !refused.empty()) {
                Log::Warning(std::string("[WebRequest] ") + req.Method() + " redirect refused: " + refused);
                req.DiscardFileSink();
                req.Finish(WebRequestResult::ConnectionError, status, "Redirect refused: " + refused);
            } else {
                ++req.mRedirects;
                // Forgets the length of the redirect's own response, so that it does not shape the
                // limit or progress of the target.
                req.mContentLength = -1;
                redirected.emplace_back(std::move(request), redirectTo);
                // The request is not finished: it stays out of `finished`, and its file sink
                // remains open for the next transfer.
                continue;
            }
        } else if (code != CURLE_OK) {
            WebRequestResult result = WebRequestResult::ConnectionError;
            // A write error with a reason in mSinkError came from our own callbacks, so it is a
            // local failure and its text replaces libcurl's.
            if (code == CURLE_WRITE_ERROR && !req.mSinkError.empty()) {
                result = WebRequestResult::DataProcessingError;
                curlError = req.mSinkError;
            } else if (code == CURLE_BAD_CONTENT_ENCODING) {
                result = WebRequestResult::DataProcessingError;
            }
            // A partial body must not be readable through Data(), so it goes along with the
            // temporary file.
            req.mData.clear();
            req.DiscardFileSink();
            req.Finish(result, status, std::move(curlError));
        } else if (status >= 400) {
            // An error page kept in memory stays readable, while one written to the temporary file
            // is deleted and the target is left as it was.
            req.DiscardFileSink();
            req.Finish(WebRequestResult::ProtocolError, status, "HTTP status " + std::to_string(status));
        } else if (IsRedirectStatus(status)) {
            req.mData.clear();
            req.DiscardFileSink();
            req.Finish(WebRequestResult::ProtocolError, status,
                       "HTTP status " + std::to_string(status) + " without a usable Location");
        } else if (isGet && length >= 0 && req.mDownloaded != static_cast<std::uint64_t>(length)) {
            // libcurl reports a short body as a partial file; this guards any path that slips through.
            req.mData.clear();
            req.DiscardFileSink();
            req.Finish(WebRequestResult::ConnectionError, status,
                       "Received " + std::to_string(req.mDownloaded) + " bytes of a " + std::to_string(length) +
                           "-byte body");
        } else if (req.mToFile && !req.CommitFileSink()) {
            // The commit runs in the condition, after the other checks have passed, so a failed
            // transfer does not replace the target. When it fails it has already removed the
            // temporary file.
            req.Finish(WebRequestResult::DataProcessingError, status, req.mSinkError);
        } else {
            req.Finish(WebRequestResult::Success, status, {});
        }
        finished.push_back(std::move(request));
    }

    // libcurl's own low-speed check averages over a window of several seconds, so a burst followed by
    // silence would run for that window on top of the limit; this cuts a silent transfer at the limit,
    // and one that runs longer than its size allows.
    const auto now = std::chrono::steady_clock::now();
    // Collected first and cut afterwards, because erasing from the map would upset the loop over
    // it.
    std::vector<std::pair<CURL*, std::string>> cut;
    for (const auto& [easy, request] : state.active) {
        const double limit = request->SizeTimeLimitSeconds();
        const double running = std::chrono::duration<double>(now - request->mStartedAt).count();
        // The last activity is set when the transfer begins and then by headers and body data, so
        // time spent connecting counts as silence too. With a limit of 10 s, exactly 10 s still
        // passes.
        if (now - request->mLastActivity > std::chrono::seconds(request->mLowSpeedTimeSeconds)) {
            cut.emplace_back(easy, "Transfer stalled: nothing received for " +
                                       std::to_string(request->mLowSpeedTimeSeconds) + " s");
        } else if (limit > 0 && running > limit) {
            char text[160];
            std::snprintf(text, sizeof text, "Transfer too slow: %llu bytes in %.1f s, over its limit of %.1f s",
                          static_cast<unsigned long long>(request->mDownloaded), running, limit);
            cut.emplace_back(easy, text);
        }
    }
    for (auto& [easy, why] : cut) {
        // No callback has run since the list was made, so the handle is still in the map and the
        // result needs no check.
        const auto it = state.active.find(easy);
        std::shared_ptr<WebRequest> request = std::move(it->second);
        state.active.erase(it);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request->mEasy = nullptr;
        Release(state, easy);
        request->mData.clear();
        request->DiscardFileSink();
        request->Finish(WebRequestResult::ConnectionError, status, std::move(why));
        finished.push_back(std::move(request));
    }
    for (auto& [request, target] : redirected) {
        if (BeginTransfer(request, target)) continue;
        // BeginTransfer finished it and ran its callback already.
    }
    for (const std::shared_ptr<WebRequest>& request : finished) {
        // Counts failed GETs that went through a transfer, error statuses such as 404 included,
        // but no file reads or HEADs. Noted before the callbacks below run, so NetworkBusy already
        // answers true inside them.
        if (!request->mIsFileUrl && request->mVerb == WebRequest::Verb::Get && !request->Succeeded()) {
            state.lastNetworkFailure = std::chrono::steady_clock::now();
            state.anyNetworkFailure = true;
        }
    }
    // Lowered before the callbacks below, so a Poll made from one of them does a full pass with
    // lists of its own. A callback run by BeginTransfer above finds the flag still set, and its
    // Poll returns at once.
    state.polling = false;

    // These requests already have their results, so a callback that aborts another one in the list
    // changes nothing, and that one's own callback still follows.
    for (const std::shared_ptr<WebRequest>& request : finished) request->RunCompleted();
}

// Besides running transfers, the second after a failed download counts as busy, so the answer does
// not flicker between a failure and its retry: after a failure at 5.0 s it stays true until 6.0 s.
bool WebRequestManager::NetworkBusy() {
    ManagerState& state = State();
    for (const auto& [easy, request] : state.active)
        if (!request->mIsFileUrl) return true;
    return state.anyNetworkFailure && std::chrono::steady_clock::now() - state.lastNetworkFailure < kRetryWindow;
}

void WebRequestManager::WaitForActivity(double seconds) {
    ManagerState& state = State();
    if (seconds <= 0) return;
    // Fractions of a millisecond are dropped, so 0.0005 s becomes a wait of 0.
    const int ms = static_cast<int>(seconds * 1000.0);
    if (state.multi && !state.active.empty()) {
        int ready = 0;
        // Returns early when a socket is ready, but moves no data itself; a Poll has to follow.
        curl_multi_poll(state.multi, nullptr, 0, ms, &ready);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void WebRequestManager::SetNetworkEnabled(bool enabled) {
    ManagerState& state = State();
    if (state.networkEnabled == enabled) return;
    // Set before the aborts below, so a network request started again from one of their callbacks
    // fails at once in Start.
    state.networkEnabled = enabled;
    if (enabled) return;
    Log::Info("[WebRequestManager] network switched off");
    // Abort erases from the active map and runs callbacks that may add to it, so the references
    // are copied before any request is stopped.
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
        // An empty folder has no path elements, so IsInside would find each path within it; such
        // entries are skipped.
        if (!folder.empty()) normalised.push_back(Normalised(folder));
    }
    // Replaces the whole list. Requests already started keep the mNeedsNetwork worked out in
    // Start.
    State().remoteFolders = std::move(normalised);
}

std::vector<std::string> WebRequestManager::RemoteFolders() {
    std::vector<std::string> out;
    for (const std::filesystem::path& p : State().remoteFolders) out.push_back(p.string());
    return out;
}

// Any address that is neither a file nor a package counts as network, malformed ones included.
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
    // Works on a copy, as Abort changes the map. Requests that a callback starts meanwhile are not
    // in the copy and keep running.
    std::vector<std::shared_ptr<WebRequest>> all;
    all.reserve(state.active.size());
    for (const auto& [easy, request] : state.active) all.push_back(request);
    for (const std::shared_ptr<WebRequest>& request : all) request->Abort();
}

void WebRequestManager::Reset() {
    // Aborting comes first, so those callbacks still see the old switch, folders and observer. The
    // multi handle is kept for later requests.
    AbortAll();
    ManagerState& state = State();
    state.networkEnabled = true;
    state.remoteFolders.clear();
    state.observer = nullptr;
    // The time of the last failure can stay as it is, since NetworkBusy ignores it while this flag
    // is false.
    state.anyNetworkFailure = false;
}

}  // namespace engine
