/*
 * Holds the state of one transfer and the sink for its body, which is either memory or a temporary
 * file later renamed onto the target. SendWebRequest hands the object to WebRequestManager, which
 * feeds AppendBody, records the end through Finish and then calls RunCompleted. A file download
 * goes through OpenFileSink, AppendBody and then CommitFileSink or DiscardFileSink, with mFileFd
 * and mTempPath telling what is left to clean up. A failing sink leaves its reason in mSinkError,
 * from which the manager builds the request's error.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequestManager.h"

namespace engine {

namespace {

// The largest float below 1: a running transfer never reports completion.
const float kBelowOne = std::nextafter(1.0f, 0.0f);

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call broken
// off by a signal is repeated. On failure errno is left for the caller's message.
bool WriteFully(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare name such as "map.bin" has an empty parent, and opening "" would fail, so the current
    // folder stands in.
    return dir.empty() ? std::string(".") : dir;
}

}  // namespace

const char* WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

WebRequest::WebRequest(Verb verb, std::string url, std::string filePath)
    : mVerb(verb), mUrl(std::move(url)), mFilePath(std::move(filePath)) {}

// Removes a leftover temporary file when a request is dropped before its end, as happens when the
// manager is torn down at exit.
WebRequest::~WebRequest() { DiscardFileSink(); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<WebRequest>(new WebRequest(Verb::Get, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Verb::Head, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::GetToFile(std::string url, std::string path) {
    std::shared_ptr<WebRequest> request(new WebRequest(Verb::Get, std::move(url), std::move(path)));
    // Kept apart from the path so that an empty path is reported by OpenFileSink instead of
    // turning into a download to memory.
    request->mToFile = true;
    return request;
}

const char* WebRequest::Method() const { return mVerb == Verb::Head ? "HEAD" : "GET"; }

void WebRequest::SetTimeoutSeconds(int seconds) { mTimeoutSeconds = std::max(0, seconds); }

// libcurl reads 0 as its own default of 300 s, so the least value is 1.
void WebRequest::SetConnectTimeoutSeconds(int seconds) { mConnectTimeoutSeconds = std::max(1, seconds); }

void WebRequest::SetLowSpeedTimeSeconds(int seconds) { mLowSpeedTimeSeconds = std::max(1, seconds); }

void WebRequest::SetMaxBytes(std::uint64_t bytes) { mMaxBytes = bytes; }

void WebRequest::SetTimeLimitFromSize(double floorSeconds, double bytesPerSecond) {
    mFloorSeconds = std::max(0.0, floorSeconds);
    mBytesPerSecond = std::max(0.0, bytesPerSecond);
}

// With a floor of 20 s and 50000 bytes per second, a body of 3000000 bytes may take 60 s, while
// one of 100000 bytes (2 s) gets the floor. Until a Content-Length is known the byte limit stands
// in, so the result can change during the transfer.
double WebRequest::SizeTimeLimitSeconds() const {
    if (mFloorSeconds <= 0 && mBytesPerSecond <= 0) return 0;
    double size = 0;
    if (mContentLength >= 0)
        size = static_cast<double>(mContentLength);
    else if (mMaxBytes > 0)
        size = static_cast<double>(mMaxBytes);
    const double bySize = mBytesPerSecond > 0 ? size / mBytesPerSecond : 0;
    return std::max(mFloorSeconds, bySize);
}

void WebRequest::SetCompletedCallback(CompletedCallback callback) { mCompleted = std::move(callback); }

bool WebRequest::SendWebRequest() {
    if (mSent || IsDone()) return false;
    // Set before Start, which may run the completion callback at once; a second send from there is
    // then turned away.
    mSent = true;
    WebRequestManager::Start(shared_from_this());
    return true;
}

void WebRequest::Abort() {
    if (IsDone()) return;
    // The manager may hold the last reference; keep this object alive through the callback.
    const std::shared_ptr<WebRequest> self = shared_from_this();
    mSent = true;
    // The transfer is taken out of libcurl first, so no body bytes can arrive once the sink is
    // closed.
    WebRequestManager::Cancel(*this);
    DiscardFileSink();
    mData.clear();
    Finish(WebRequestResult::ConnectionError, mResponseCode, "Request aborted");
    RunCompleted();
}

bool WebRequest::AppendBody(const char* data, std::size_t size) {
    // Checked before anything is stored: with a limit of 100 and 90 bytes received, a block of 20
    // is refused whole.
    if (mMaxBytes > 0 && mDownloaded + size > mMaxBytes) {
        mSinkError = "the body grew past its limit of " + std::to_string(mMaxBytes) + " bytes";
        return false;
    }
    if (mFileFd >= 0) {
        if (!WriteFully(mFileFd, data, size)) {
            mSinkError = "cannot write '" + mTempPath + "': " + std::strerror(errno);
            return false;
        }
    } else {
        mData.append(data, size);
    }
    mDownloaded += size;
    mLastActivity = std::chrono::steady_clock::now();
    if (mContentLength > 0) {
        const double ratio = static_cast<double>(mDownloaded) / static_cast<double>(mContentLength);
        // The last block brings the ratio to 1, which is held just below it until Finish reports
        // success; the outer max keeps progress from falling.
        mProgress = std::max(mProgress, std::min(static_cast<float>(ratio), kBelowOne));
    }
    return true;
}

void WebRequest::NoteContentLength(std::int64_t length) { mContentLength = length; }

bool WebRequest::OpenFileSink() {
    if (mFilePath.empty()) {
        mSinkError = "no target file given";
        return false;
    }
    // A link planted on the way would take the download out of the data folder.
    if (const std::string link = Files::LinkOnTheWay(mFilePath); !link.empty()) {
        mSinkError = "'" + link + "' on the way to '" + mFilePath + "' is not a folder (a link?)";
        return false;
    }
    // Being in the target's folder keeps the later rename within one file system, where it
    // replaces the target in a single step.
    std::string pattern = mFilePath + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-ended buffer. The
    // file starts out with mode 0600, which the fchmod widens.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        mSinkError = "cannot create a temporary file beside '" + mFilePath + "': " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    mFileFd = fd;
    mTempPath = name.data();
    return true;
}

bool WebRequest::CommitFileSink() {
    const int fd = mFileFd;
    // Cleared first so that a later DiscardFileSink cannot close the same descriptor twice.
    mFileFd = -1;
    // The data must reach the disk before the rename, or a power loss could leave the target's
    // name on an incomplete file. Each errno is saved at once because the next call may overwrite
    // it.
    const bool synced = ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    const int closeErr = errno;
    if (!synced || !closed) {
        mSinkError = "cannot sync '" + mTempPath + "': " + std::strerror(synced ? closeErr : syncErr);
        ::unlink(mTempPath.c_str());
        mTempPath.clear();
        return false;
    }
    if (::rename(mTempPath.c_str(), mFilePath.c_str()) != 0) {
        mSinkError = "cannot rename onto '" + mFilePath + "': " + std::strerror(errno);
        ::unlink(mTempPath.c_str());
        mTempPath.clear();
        return false;
    }
    mTempPath.clear();
    // Sync the folder so the rename itself survives a power loss; the file is complete either way.
    const int dirFd = ::open(FolderOf(mFilePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// May be called repeatedly and after a commit: each half does nothing once its member has been
// reset.
void WebRequest::DiscardFileSink() {
    if (mFileFd >= 0) {
        ::close(mFileFd);
        mFileFd = -1;
    }
    if (!mTempPath.empty()) {
        ::unlink(mTempPath.c_str());
        mTempPath.clear();
    }
}

void WebRequest::Finish(WebRequestResult result, long responseCode, std::string error) {
    mResult = result;
    mResponseCode = responseCode;
    mError = std::move(error);
    if (result == WebRequestResult::Success) mProgress = 1.0f;
    if (result == WebRequestResult::DataProcessingError) {
        Log::Error("[WebRequest] " + std::string(Method()) + " " + mUrl + ": " + mError);
    }
}

void WebRequest::RunCompleted() {
    // Moved out before the call, so it runs at most once even if it re-enters this request, and
    // whatever it captured is let go afterwards.
    CompletedCallback callback = std::move(mCompleted);
    mCompleted = nullptr;
    if (callback) callback(*this);
}

}  // namespace engine
