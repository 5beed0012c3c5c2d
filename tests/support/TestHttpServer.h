#pragma once

#include <cstddef>
#include <memory>
#include <string>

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
    /// The same fault, limited to the next n matching requests.
    Fault Times(int n) const { Fault f = *this; f.times = n; return f; }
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

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace quarrow::test
