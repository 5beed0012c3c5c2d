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
/// the package form "jar:file://D!/rest" names the file D/rest. A body shorter than its Content-Length
/// is a ConnectionError, never data. An error status (400 and above) is a ProtocolError whose body is
/// still readable through Data(). Local failures (a download file that cannot be written) are
/// DataProcessingErrors.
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

    /// Limits the whole transfer to this many seconds (0, the default, means no overall limit).
    void SetTimeoutSeconds(int seconds);
    /// Limits connection set-up (10 s by default).
    void SetConnectTimeoutSeconds(int seconds);
    /// Fails the transfer once nothing has arrived for this many seconds (30 by default).
    void SetLowSpeedTimeSeconds(int seconds);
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
    void NoteContentLength(std::int64_t length);
    bool OpenFileSink();
    bool CommitFileSink();
    void DiscardFileSink();
    // Records the end and the result; the manager then runs the callback through RunCompleted.
    void Finish(WebRequestResult result, long responseCode, std::string error);
    void RunCompleted();

    Verb mVerb;
    bool mNeedsNetwork = true;  // false for the package and local files (see WebRequestManager)
    bool mToFile = false;
    std::string mUrl;
    std::string mFilePath;
    std::string mTempPath;
    int mFileFd = -1;
    std::string mSinkError;

    int mTimeoutSeconds = 0;
    int mConnectTimeoutSeconds = 10;
    int mLowSpeedTimeSeconds = 30;
    CompletedCallback mCompleted;

    bool mSent = false;
    void* mEasy = nullptr;  // CURL*, owned by the manager while the transfer runs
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
