/*
 * A loopback HTTP server for tests that serves preset content or files from a folder and can spoil
 * chosen responses. Start binds a free port and listens on its own thread; httplib's workers then
 * call Impl::Handle, which counts the request, picks a fault by path prefix and either answers at
 * once or installs a body provider that misbehaves while sending. One mutex guards the maps,
 * counters and stop flag shared by the workers and the test thread. Stop sets that flag and wakes
 * waiting responses before it joins the thread, and a stopped server cannot be started again.
 */
#include "tests/support/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace quarrow::test {

namespace {

namespace fs = std::filesystem;

struct Redirect {
    std::string target;
    int status = 302;
};

// Ports are stored in network byte order, hence ntohs. Other address families, such as Unix
// sockets, give -1, which matches no real port.
int PortOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return -1;
}

// httplib hands handlers no socket, so a "dropped connection" finds the server side of this very
// connection among the process's descriptors (local port = ours, peer port = the client's) and shuts
// it down. The client's own end shares the process but has the ports the other way round.
int FindConnection(int localPort, int remotePort) {
    // With an error code the iterator does not throw when the folder cannot be opened; the loop is
    // then empty and the result is -1.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        char* end = nullptr;
        const std::string name = entry.path().filename().string();
        const long fd = std::strtol(name.c_str(), &end, 10);
        if (end == name.c_str() || *end != '\0') continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLen = sizeof(local);
        socklen_t peerLen = sizeof(peer);
        // Fails for descriptors that are not sockets, which filters out plain files and pipes.
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (PortOf(local) != localPort) continue;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(peer) != remotePort) continue;
        return static_cast<int>(fd);
    }
    return -1;
}

// Uses shutdown and not close, because the descriptor still belongs to httplib; closing it here
// would free its number for reuse while httplib goes on using it.
bool ShutdownConnection(int localPort, int remotePort) {
    const int fd = FindConnection(localPort, remotePort);
    if (fd < 0) return false;
    ::shutdown(fd, SHUT_RDWR);
    return true;
}

// True once the client has closed this connection (or it is gone).
bool PeerClosed(int localPort, int remotePort) {
    const int fd = FindConnection(localPort, remotePort);
    if (fd < 0) return true;
    // POLLRDHUP reports that the other side has closed without reading data from the socket. The
    // timeout of 0 makes this a look at the present state, not a wait.
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Makes the coming close of this connection a reset (RST) instead of an orderly end.
void ResetOnClose(int localPort, int remotePort) {
    const int fd = FindConnection(localPort, remotePort);
    if (fd < 0) return;
    // Lingering switched on with a time of 0 makes close drop unsent data and send a reset.
    // Nothing is closed here; the option takes effect when httplib closes the socket.
    linger abort{};
    abort.l_onoff = 1;
    abort.l_linger = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

bool IsManifestPath(const std::string& path) {
    constexpr std::string_view suffix = ".manifest";
    // The length is compared first, since the subtraction would wrap around for a path shorter
    // than the suffix. For "/a.manifest" it compares from position 11 - 9 = 2.
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool TargetMatches(FaultTarget target, const std::string& path) {
    switch (target) {
        case FaultTarget::Any: return true;
        case FaultTarget::Manifests: return IsManifestPath(path);
        // Whatever does not end in ".manifest" counts as a bundle, whether or not it is one.
        case FaultTarget::Bundles: return !IsManifestPath(path);
    }
    return true;
}

// The path of `otherName` in the folder of `path`, keeping a ".manifest" suffix.
std::string OtherPath(const std::string& path, const std::string& otherName) {
    // "/b/x.manifest" with the name "y" gives "/b/y.manifest". Without a slash, npos + 1 wraps to
    // 0 and the result is the new name alone.
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + otherName + (IsManifestPath(path) ? ".manifest" : "");
}

bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    // Whole parts are compared, so "/a/../b" is refused while "/a..b" passes.
    while (std::getline(parts, part, '/')) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

struct TestHttpServer::Impl {
    std::string root;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    bool started = false;

    // A fault with its remaining budget. Admit calls both methods with the mutex held, and they
    // take no lock themselves. A negative times means no limit.
    struct FaultEntry {
        Fault fault;
        std::map<std::string, int> usedPerPath;
        // Whether the fault still applies to `path`.
        bool Applies(const std::string& path) const {
            if (!TargetMatches(fault.target, path)) return false;
            if (fault.times < 0) return true;
            if (!fault.perPath) return fault.times > 0;
            // With perPath, times stays the limit and uses are counted by path: at times 3, a path
            // that has failed three times is served normally while another still has three
            // failures ahead.
            const auto it = usedPerPath.find(path);
            return (it == usedPerPath.end() ? 0 : it->second) < fault.times;
        }
        // A shared budget is counted down in fault.times itself, so requests for different paths
        // use up the same allowance.
        void Use(const std::string& path) {
            if (fault.times < 0) return;
            if (fault.perPath)
                ++usedPerPath[path];
            else
                --fault.times;
        }
    };

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, std::string> contents;
    std::map<std::string, Redirect> redirects;
    std::map<std::string, FaultEntry> faults;
    std::map<std::string, int> counts;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, int> inFlight, maxInFlight;
    // Request times are seconds from the construction of the server, not from Start.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    int total = 0;

    // Counts a request for `path` as being answered until the returned guard is gone (it travels with
    // a body provider, so that it lasts until the body has been sent).
    std::shared_ptr<void> Answering(const std::string& path) {
        {
            // The highest count is updated under the same lock as the increment, so a peak reached
            // by two simultaneous requests is not lost.
            std::lock_guard<std::mutex> lock(mutex);
            const int now = ++inFlight[path];
            maxInFlight[path] = std::max(maxInFlight[path], now);
        }
        // A shared_ptr runs its deleter even for a null pointer, once the last copy is gone. The
        // deleter takes the mutex, so the last copy must not be dropped by code that already holds
        // it, or that thread would deadlock.
        return std::shared_ptr<void>(nullptr, [this, path](void*) {
            std::lock_guard<std::mutex> lock(mutex);
            --inFlight[path];
        });
    }

    // Sleeps for d unless the server stops first; true if it is stopping.
    bool WaitOrStop(std::chrono::milliseconds d) {
        // The condition is tested before sleeping, so a call made after the stop returns true at
        // once. The lock is released during the wait, which leaves other requests free to proceed.
        std::unique_lock<std::mutex> lock(mutex);
        return wake.wait_for(lock, d, [this] { return stopping; });
    }

    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Counts the request and takes one use of the fault that applies to it.
    Fault Admit(const std::string& path) {
        // Requests are counted before their outcome is known, so those answered with 404 or cut
        // off are included in the totals.
        std::lock_guard<std::mutex> lock(mutex);
        ++counts[path];
        ++total;
        times[path].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count());
        FaultEntry* best = nullptr;
        std::size_t bestLength = 0;
        for (auto& [prefix, entry] : faults) {
            // A used-up fault is skipped, so a shorter prefix can take over. With faults on "/"
            // and "/bundles/", a request for "/bundles/a" takes the longer one until its budget is
            // spent and then falls back to "/".
            if (path.compare(0, prefix.size(), prefix) != 0 || !entry.Applies(path)) continue;
            if (!best || prefix.size() >= bestLength) {
                best = &entry;
                bestLength = prefix.size();
            }
        }
        if (!best) return Fault{};
        // The use is booked under the lock, so two requests at once cannot both take the last one.
        // The fault is returned as a copy, which lets Handle work without the lock while a test
        // replaces or clears the map.
        best->Use(path);
        return best->fault;
    }

    // Body for a path: in-memory content first, then the folder.
    bool Lookup(const std::string& path, std::string& body) {
        {
            // The lock covers only the copy from memory; the file below is read without it, and
            // anew for each request, so a changed file shows in the next response.
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = contents.find(path);
            if (it != contents.end()) {
                body = it->second;
                return true;
            }
        }
        if (root.empty() || !SafeRelativePath(path)) return false;
        const fs::path file = fs::path(root) / path.substr(1);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return false;
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    // Works in two stages. The first switch settles faults that need no stored body, ahead of
    // redirects. After the redirect and lookup, the second switch decides how the body found is
    // sent. A redirected path can therefore use up a body fault without showing it. The answering
    // guard is copied into the providers because they run after this method has returned.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        const std::shared_ptr<void> answering = Answering(req.path);
        const Fault fault = Admit(req.path);
        switch (fault.kind) {
            case FaultKind::NotFound:
                res.status = 404;
                res.set_content("injected 404\n", "text/plain");
                return;
            case FaultKind::ServerError:
                res.status = 500;
                res.set_content("injected 500\n", "text/plain");
                return;
            case FaultKind::DropConnection:
                ShutdownConnection(req.local_port, req.remote_port);
                res.status = 500;  // never reaches the client: its connection is gone
                return;
            case FaultKind::Delay:
                // A wait cut short by the stop answers 503; one that ran its full time leaves the
                // switch and the request is served normally.
                if (WaitOrStop(std::chrono::milliseconds(fault.delayMs))) {
                    res.status = 503;
                    return;
                }
                break;
            case FaultKind::ReplacedBody:
                res.set_content(fault.body, fault.contentType.c_str());
                return;
            case FaultKind::Oversized: {
                const auto total = static_cast<std::size_t>(std::max(0LL, fault.oversizeBytes));
                // One 64 KiB block is sent again and again, so a body of a gigabyte does not have
                // to be in memory. It is shared because the provider outlives this scope.
                auto filler = std::make_shared<std::string>(64 * 1024, 'Q');
                if (fault.announceLength) {
                    res.set_content_provider(total, "application/octet-stream",
                                             [this, filler, answering](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                                 // Returning false ends the transfer, so a long body
                                                 // does not hold up Stop.
                                                 if (Stopping()) return false;
                                                 (void)offset;
                                                 return sink.write(filler->data(), std::min(length, filler->size()));
                                             });
                } else {
                    // Without an announced length httplib gives no remaining count, so the
                    // provider keeps its own. A total of 100,000 goes out as 65,536 and then
                    // 34,464 bytes, and the next call finishes with done().
                    auto sent = std::make_shared<std::size_t>(0);
                    res.set_content_provider("application/octet-stream",
                                             [this, filler, sent, total, answering](std::size_t, httplib::DataSink& sink) {
                                                 if (Stopping()) return false;
                                                 if (*sent >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::size_t n = std::min(filler->size(), total - *sent);
                                                 *sent += n;
                                                 return sink.write(filler->data(), n);
                                             });
                }
                return;
            }
            default:
                break;
        }

        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = redirects.find(req.path);
            if (it != redirects.end()) {
                res.set_redirect(it->second.target, it->second.status);
                return;
            }
        }
        auto body = std::make_shared<std::string>();
        // The other file's content is sent under the path that was asked for. Redirects were
        // looked up by the requested path, and a name that leads to no content ends in the 404
        // below.
        const std::string path = fault.kind == FaultKind::OtherFile ? OtherPath(req.path, fault.otherName) : req.path;
        if (!Lookup(path, *body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const std::size_t size = body->size();
        // A negative setting means half of the body, so 1001 bytes break off after 500. A larger
        // setting is capped at the size, which keeps the providers below from reading past the
        // end.
        const std::size_t partial =
            fault.bytesBeforeFault < 0 ? size / 2
                                       : std::min(size, static_cast<std::size_t>(fault.bytesBeforeFault));
        const char* type = "application/octet-stream";
        switch (fault.kind) {
            case FaultKind::StalledBody: {
                const int localPort = req.local_port, remotePort = req.remote_port;
                // httplib calls the provider again with a growing offset until the announced size
                // is reached. The first part goes out normally, and once the offset reaches
                // partial the call waits, occupying one worker of the pool.
                res.set_content_provider(size, type, [this, body, partial, localPort, remotePort, answering](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    // Hold the connection open and silent until the client gives up or the server stops.
                    while (!WaitOrStop(std::chrono::milliseconds(100))) {
                        if (PeerClosed(localPort, remotePort)) break;
                    }
                    return false;
                });
                return;
            }
            case FaultKind::TruncatedBody:
                res.set_content_provider(size, type, [body, partial, answering](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    return false;  // httplib closes the connection short of the announced length
                });
                return;
            case FaultKind::ResetConnection: {
                const int localPort = req.local_port, remotePort = req.remote_port;
                res.set_content_provider(size, type, [body, partial, localPort, remotePort, answering](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    // The option must be set before returning false, since that return is what
                    // makes httplib close the connection.
                    ResetOnClose(localPort, remotePort);
                    return false;  // httplib closes the connection, which now resets it
                });
                return;
            }
            case FaultKind::CutWithoutLength:
                res.set_content_provider(type, [body, partial, answering](std::size_t offset, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    sink.done();  // the connection closes: to the client the body looks complete
                    return true;
                });
                return;
            case FaultKind::ShortLength:
                // The reduced size is announced and also sent, so the response is complete as far
                // as HTTP goes. With a body of 1000 bytes and the default half, the client gets a
                // proper 500-byte response and can notice only by comparing it with a size or hash
                // from elsewhere.
                res.set_content_provider(partial, type, [body, answering](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    return sink.write(body->data() + offset, length);
                });
                return;
            case FaultKind::SlowTrickle: {
                // A tenth of the rate every 100 ms.
                const std::size_t step = std::max<std::size_t>(1, fault.bytesPerSecond / 10);
                res.set_content_provider(size, type, [this, body, step, answering](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (WaitOrStop(std::chrono::milliseconds(100))) return false;
                    return sink.write(body->data() + offset, std::min(step, length));
                });
                return;
            }
            default:
                // Reached without a fault, after a delay and for another file's content: the body
                // is sent whole.
                res.set_content(*body, type);
                return;
        }
    }
};

TestHttpServer::TestHttpServer(std::string rootDir) : mImpl(std::make_unique<Impl>()) {
    mImpl->root = std::move(rootDir);
}

TestHttpServer::~TestHttpServer() { Stop(); }

// Calling it on a running server returns true and changes nothing. One attempt is allowed per
// object: after Stop, or after a failed bind, it returns false.
bool TestHttpServer::Start() {
    Impl& impl = *mImpl;
    if (impl.thread.joinable()) return true;
    if (impl.started) return false;  // httplib servers do not listen twice
    impl.started = true;
    // A client that gives up mid-body must not kill the test program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.stopping = false;
    }
    // One request per connection: nothing lingers in keep-alive waits when the server stops.
    impl.server.set_keep_alive_max_count(1);
    impl.server.set_keep_alive_timeout(1);
    impl.server.set_read_timeout(2);
    impl.server.set_write_timeout(2);
    // Sixteen workers let stalled or slow responses wait while other requests are still served.
    // httplib takes ownership of the pool.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    impl.server.Get(".*", [&impl](const httplib::Request& req, httplib::Response& res) { impl.Handle(req, res); });
    // The system picks the port, so servers in parallel tests do not collide. Binding happens here
    // and not on the new thread, so the port is known before listening starts.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) {
        impl.port = 0;
        return false;
    }
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so wait for it to be up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return impl.server.is_running();
}

// The flag is set under the mutex so that a response about to sleep cannot miss the wake-up. It
// comes before the join because the join waits for running responses, and a stalled one ends only
// when it sees the flag or its client leaves. A second call finds no joinable thread and returns,
// so the destructor can call this after an explicit Stop.
void TestHttpServer::Stop() {
    Impl& impl = *mImpl;
    if (!impl.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.stopping = true;
    }
    impl.wake.notify_all();
    impl.server.stop();
    impl.thread.join();
}

// 0 until Start has bound a port, and again 0 if binding failed.
int TestHttpServer::Port() const { return mImpl->port; }

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mImpl->port) + path;
}

// Can be called while the server runs; requests looked up afterwards get the new body, which takes
// precedence over a file at the same path.
void TestHttpServer::SetContent(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->contents[path] = std::move(body);
}

void TestHttpServer::AddRedirect(const std::string& path, const std::string& target, int status) {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->redirects[path] = Redirect{target, status};
}

void TestHttpServer::SetFault(const std::string& prefix, Fault fault) {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    // Setting a fault on a prefix that has one replaces it and starts with empty use counts.
    mImpl->faults[prefix] = Impl::FaultEntry{std::move(fault), {}};
}

// Request counts and times are kept, and a response already under way carries on with its own copy
// of the fault.
void TestHttpServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->faults.clear();
}

// Matches the exact path, unlike faults, which match by prefix. Looking up with find leaves the
// map unchanged for a path that was not requested.
int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const auto it = mImpl->counts.find(path);
    return it == mImpl->counts.end() ? 0 : it->second;
}

int TestHttpServer::TotalRequests() const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    return mImpl->total;
}

// Returns a copy in order of arrival, so the differences between neighbours give the pauses
// between a client's attempts.
std::vector<double> TestHttpServer::RequestTimes(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const auto it = mImpl->times.find(path);
    return it == mImpl->times.end() ? std::vector<double>{} : it->second;
}

int TestHttpServer::MaxConcurrent(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const auto it = mImpl->maxInFlight.find(path);
    return it == mImpl->maxInFlight.end() ? 0 : it->second;
}

// These are the names that Mode accepts; a name added in one place has to be added in the other.
std::vector<std::string> Fault::ModeNames() {
    return {"404",  "500",   "fail3", "reset", "stall", "trickle",  "mismatch",
            "trunc", "cut", "html",  "other", "oversize", "badmanifest"};
}

// Turns a short name into a ready fault, or nullopt for an unknown name. otherName is used by
// "other" alone.
std::optional<Fault> Fault::Mode(std::string_view name, const std::string& otherName) {
    if (name == "404") return NotFound();
    if (name == "500") return ServerError();
    if (name == "fail3") return ServerError().TimesPerFile(3);
    if (name == "reset") return Reset();
    if (name == "stall") return Stalled();
    if (name == "trickle") return Trickle(200);
    if (name == "mismatch") return ShortLength();
    if (name == "trunc") return Truncated();
    if (name == "cut") return CutWithoutLength();
    if (name == "html") return Html();
    if (name == "other") return Other(otherName);
    // 1 << 30 is 1,073,741,824 bytes; the limit to bundles leaves manifests readable.
    if (name == "oversize") return Huge(1LL << 30, false).For(FaultTarget::Bundles);
    if (name == "badmanifest") return Body("QuarrowBundle 1\nsize: lots\nsha256: ?\n").For(FaultTarget::Manifests);
    return std::nullopt;
}

}  // namespace quarrow::test
