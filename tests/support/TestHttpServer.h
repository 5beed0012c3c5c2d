#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarrow::test {

/// What the test server does wrong for a matching request.
enum class FaultKind {
    None,            ///< serve normally
    NotFound,        ///< answer 404
    ServerError,     ///< answer 500
    StalledBody,     ///< send the headers and part of the body, then send nothing more until stopped
    TruncatedBody,   ///< announce the full Content-Length, send part of the body, then close
    DropConnection,  ///< close the connection without any response
    SlowTrickle,     ///< send the body at a fixed number of bytes per second
    Delay,           ///< wait before answering normally
    CutWithoutLength,  ///< announce no length, send part of the body, then close (looks complete)
    ShortLength,     ///< announce and send only part of the body (a consistent but wrong answer)
    ResetConnection, ///< send part of the body, then reset the connection (TCP RST)
    ReplacedBody,    ///< answer 200 with another body (an HTML page from a captive portal, garbage)
    OtherFile,       ///< answer with another file of the same folder (another level's bundle)
    Oversized,       ///< answer 200 with a huge body of filler, with or without its length
};

/// Which requests of a matching path a fault applies to.
enum class FaultTarget {
    Any,        ///< every matching path
    Manifests,  ///< only paths ending in ".manifest"
    Bundles,    ///< only paths not ending in ".manifest"
};

/// One injected fault; by default it applies to every matching request.
struct Fault {
    FaultKind kind = FaultKind::None;
    /// How many more matching requests it applies to; negative means all of them.
    int times = -1;
    /// StalledBody / TruncatedBody: bytes sent before stalling or closing (negative: half the body).
    long long bytesBeforeFault = -1;
    /// SlowTrickle: body bytes per second.
    std::size_t bytesPerSecond = 1024;
    /// Delay: milliseconds before the answer.
    int delayMs = 0;
    /// When set, `times` counts the requests of each path on its own ("the first n requests of a file").
    bool perPath = false;
    /// Which matching paths the fault applies to.
    FaultTarget target = FaultTarget::Any;
    /// ReplacedBody: the body and its content type.
    std::string body;
    std::string contentType = "text/html";
    /// OtherFile: the file name served in place of the requested one (".manifest" kept when asked).
    std::string otherName;
    /// Oversized: body bytes, and whether the length is announced.
    long long oversizeBytes = 1LL << 30;
    bool announceLength = true;

    /// A fault of this kind with default settings.
    static Fault Of(FaultKind kind) { Fault f; f.kind = kind; return f; }
    /// A 404 answer.
    static Fault NotFound() { return Of(FaultKind::NotFound); }
    /// A 500 answer.
    static Fault ServerError() { return Of(FaultKind::ServerError); }
    /// Headers plus part of the body, then silence.
    static Fault Stalled(long long bytesSent = -1) { Fault f = Of(FaultKind::StalledBody); f.bytesBeforeFault = bytesSent; return f; }
    /// Full Content-Length announced, part of the body sent, then the connection closes.
    static Fault Truncated(long long bytesSent = -1) { Fault f = Of(FaultKind::TruncatedBody); f.bytesBeforeFault = bytesSent; return f; }
    /// The connection closes before any response.
    static Fault Dropped() { return Of(FaultKind::DropConnection); }
    /// The body trickles at this rate.
    static Fault Trickle(std::size_t perSecond) { Fault f = Of(FaultKind::SlowTrickle); f.bytesPerSecond = perSecond; return f; }
    /// The answer comes after this many milliseconds.
    static Fault Delayed(int ms) { Fault f = Of(FaultKind::Delay); f.delayMs = ms; return f; }
    /// No length, part of the body (half by default), then the connection closes.
    static Fault CutWithoutLength(long long bytesSent = -1) { Fault f = Of(FaultKind::CutWithoutLength); f.bytesBeforeFault = bytesSent; return f; }
    /// A Content-Length of only part of the body (half by default), and just that part.
    static Fault ShortLength(long long bytesSent = -1) { Fault f = Of(FaultKind::ShortLength); f.bytesBeforeFault = bytesSent; return f; }
    /// Part of the body (half by default), then a connection reset.
    static Fault Reset(long long bytesSent = -1) { Fault f = Of(FaultKind::ResetConnection); f.bytesBeforeFault = bytesSent; return f; }
    /// 200 with this body.
    static Fault Body(std::string text, std::string type = "text/plain") { Fault f = Of(FaultKind::ReplacedBody); f.body = std::move(text); f.contentType = std::move(type); return f; }
    /// 200 with a captive portal's sign-in page.
    static Fault Html() { return Body("<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><form>Wi-Fi sign-in</form></body></html>\n", "text/html"); }
    /// The file `name` of the same folder instead (its manifest for a manifest request).
    static Fault Other(std::string name) { Fault f = Of(FaultKind::OtherFile); f.otherName = std::move(name); return f; }
    /// 200 with `bytes` of filler, announcing its length or not.
    static Fault Huge(long long bytes, bool withLength) { Fault f = Of(FaultKind::Oversized); f.oversizeBytes = bytes; f.announceLength = withLength; return f; }
    /// The same fault, limited to the next n matching requests.
    Fault Times(int n) const { Fault f = *this; f.times = n; return f; }
    /// The same fault, for the first n requests of each path.
    Fault TimesPerFile(int n) const { Fault f = *this; f.times = n; f.perPath = true; return f; }
    /// The same fault, for manifests or bundles only.
    Fault For(FaultTarget t) const { Fault f = *this; f.target = t; return f; }

    /// The fault server's named modes, each for every file below a prefix: "404", "500", "fail3" (500
    /// for the first three requests of each file), "reset", "stall", "trickle" (200 bytes a second),
    /// "mismatch" (a Content-Length short of the file), "trunc" (the full length announced, half sent),
    /// "cut" (half sent without a length), "html" (a captive portal's page with 200), "other" (another
    /// level's bundle and manifest: `otherName`), "oversize" (bundles of 1 GiB without a length),
    /// "badmanifest" (manifests garbled, bundles whole). None for any other name.
    static std::optional<Fault> Mode(std::string_view name, const std::string& otherName = {});
    /// Every name Mode knows, in a fixed order.
    static std::vector<std::string> ModeNames();
};

/// A loopback HTTP server for tests: serves a folder and in-memory files on 127.0.0.1 at a free port,
/// follows configured redirects, injects faults per path prefix and counts requests per path.
/// Stop() (also run by the destructor) returns promptly even while faults hold connections open.
class TestHttpServer {
public:
    /// Serves files below rootDir (may be empty: in-memory files only).
    explicit TestHttpServer(std::string rootDir = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// Binds to a free port on 127.0.0.1 and starts serving in a background thread; false on failure.
    /// A server starts once: Start after Stop fails.
    bool Start();
    /// Stops serving, releasing every held connection; safe to call twice.
    void Stop();
    /// The bound port (0 before Start).
    int Port() const;
    /// "http://127.0.0.1:<port>" followed by path (which should start with '/').
    std::string Url(const std::string& path) const;

    /// Serves body at path (exact match), ahead of any file of the folder.
    void SetContent(const std::string& path, std::string body);
    /// Answers path with a redirect to target (a path or a full URL).
    void AddRedirect(const std::string& path, const std::string& target, int status = 302);
    /// Injects a fault for requests whose path starts with prefix ("" matches all); the longest
    /// matching prefix with uses left wins. Replaces any fault set for the same prefix.
    void SetFault(const std::string& prefix, Fault fault);
    /// Removes every fault.
    void ClearFaults();
    /// Requests received for exactly this path (any method).
    int RequestCount(const std::string& path) const;
    /// Requests received in all.
    int TotalRequests() const;
    /// When each request for exactly this path arrived, in seconds since Start, in order.
    std::vector<double> RequestTimes(const std::string& path) const;
    /// The most requests for exactly this path that were being answered at the same moment.
    int MaxConcurrent(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace quarrow::test
