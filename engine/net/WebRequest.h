#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// How a web request ended; InProgress until it is done.
enum class WebRequestResult {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
};

/// Readable name of a result ("Success", "ConnectionError", ...).
const char* WebRequestResultName(WebRequestResult result);

/// One GET or HEAD transfer driven by WebRequestManager::Poll; held by shared_ptr, main thread only.
///
/// URLs: http, https and file. A file:// URL carries a plain file-system path (not percent-encoded);
/// the package form "jar:file://D!/rest" names the file D/rest. Every address is parsed and checked by
/// AddressRules before anything is sent (a refused one ends at once as a ConnectionError), and so is
/// every redirect, which is followed here rather than inside libcurl (at most five). A body shorter
/// than its Content-Length is a ConnectionError, never data. An error status (400 and above) is a
/// ProtocolError whose body is still readable through Data(). Local failures (a download file that
/// cannot be written) and bodies over the byte limit are DataProcessingErrors.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    /// Called once when the request is done (success, failure or abort), after Progress() reached its end.
    using CompletedCallback = std::function<void(WebRequest& request)>;

    /// A GET whose body is kept in memory.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// A HEAD request: status and headers only.
    static std::shared_ptr<WebRequest> Head(std::string url);
    /// A GET streamed into a temporary file beside path, synced and renamed onto path on success only.
    static std::shared_ptr<WebRequest> GetToFile(std::string url, std::string path);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Seconds without a byte after which a transfer is cut, unless set otherwise.
    static constexpr int DefaultLowSpeedTimeSeconds = 10;

    /// Limits the whole transfer to this many seconds (0, the default, means no overall limit).
    void SetTimeoutSeconds(int seconds);
    /// Limits connection set-up (10 s by default).
    void SetConnectTimeoutSeconds(int seconds);
    /// Fails the transfer once nothing has arrived for this many seconds (10 by default).
    void SetLowSpeedTimeSeconds(int seconds);
    /// Refuses a body over `bytes` (0, the default, means no limit): a Content-Length above it ends the
    /// request before any body byte, a body growing past it ends the request at once.
    void SetMaxBytes(std::uint64_t bytes);
    /// Cuts the transfer once it has run longer than the larger of `floorSeconds` and the time its size
    /// takes at `bytesPerSecond`; the size is the announced Content-Length, else the byte limit. Zero
    /// rates switch the limit off (the default).
    void SetTimeLimitFromSize(double floorSeconds, double bytesPerSecond);
    /// Sets the callback run when the request is done.
    void SetCompletedCallback(CompletedCallback callback);

    /// Starts the transfer; false (and nothing changes) if it was already started or aborted.
    /// Requests that fail before any transfer (network switched off, download file not creatable) are
    /// done when this returns, their callback already called.
    bool SendWebRequest();
    /// Stops a request that has not finished: it ends as a ConnectionError "Request aborted".
    void Abort();

    /// The URL as given.
    const std::string& Url() const { return mUrl; }
    /// Redirects followed so far.
    int RedirectCount() const { return mRedirects; }
    /// "GET" or "HEAD".
    const char* Method() const;
    /// True once the request ended, whatever the result.
    bool IsDone() const { return mResult != WebRequestResult::InProgress; }
    /// True once the request ended with Success.
    bool Succeeded() const { return mResult == WebRequestResult::Success; }
    /// Download progress in [0, 1]: never decreases, and is exactly 1 only after a successful end.
    float Progress() const { return mProgress; }
    /// How the request ended (InProgress while it runs).
    WebRequestResult Result() const { return mResult; }
    /// The final HTTP status (0 for file:// and when no response came).
    long ResponseCode() const { return mResponseCode; }
    /// A one-line description of the failure; empty on success.
    const std::string& Error() const { return mError; }
    /// The received body (empty for HEAD, for file downloads and after a ConnectionError).
    const std::string& Data() const { return mData; }
    /// Body bytes received so far.
    std::uint64_t DownloadedBytes() const { return mDownloaded; }
    /// The Content-Length of the final response, or -1 if unknown.
    std::int64_t ContentLength() const { return mContentLength; }
    /// Target file of a GetToFile request (empty otherwise).
    const std::string& FilePath() const { return mFilePath; }

private:
    friend class WebRequestManager;
    enum class Verb { Get, Head };

    WebRequest(Verb verb, std::string url, std::string filePath);

    // Body sink, called by the transfer; false stops the transfer.
    bool AppendBody(const char* data, std::size_t size);
    // The longest the transfer may run given what is known of its size, in seconds; 0 when unlimited.
    double SizeTimeLimitSeconds() const;
    void NoteContentLength(std::int64_t length);
    bool OpenFileSink();
    bool CommitFileSink();
    void DiscardFileSink();
    // Records the end and the result; the manager then runs the callback through RunCompleted.
    void Finish(WebRequestResult result, long responseCode, std::string error);
    void RunCompleted();

    Verb mVerb;
    bool mNeedsNetwork = true;  // false for the package and local files (see WebRequestManager)
    bool mIsFileUrl = false;    // read from the file system (no socket, never paced)
    bool mToFile = false;
    std::string mUrl;
    std::string mFilePath;
    std::string mTempPath;
    int mFileFd = -1;
    std::string mSinkError;

    int mTimeoutSeconds = 0;
    int mConnectTimeoutSeconds = 10;
    int mLowSpeedTimeSeconds = DefaultLowSpeedTimeSeconds;
    std::uint64_t mMaxBytes = 0;
    double mFloorSeconds = 0;
    double mBytesPerSecond = 0;
    CompletedCallback mCompleted;

    bool mSent = false;
    void* mEasy = nullptr;  // CURL*, owned by the manager while the transfer runs
    std::string mCurrentUrl;  // the address being fetched (after redirects), as checked
    int mRedirects = 0;
    bool mIsRedirectResponse = false;  // the response being received is a redirect: its body is dropped
    std::chrono::steady_clock::time_point mStartedAt{};
    std::chrono::steady_clock::time_point mLastActivity{};
    std::array<char, 256> mErrorBuffer{};

    WebRequestResult mResult = WebRequestResult::InProgress;
    float mProgress = 0.0f;
    long mResponseCode = 0;
    std::string mError;
    std::string mData;
    std::uint64_t mDownloaded = 0;
    std::int64_t mContentLength = -1;
};

}  // namespace engine
