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

int PortOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return -1;
}

// httplib hands handlers no socket, so a "dropped connection" finds the server side of this very
// connection among the process's descriptors (local port = ours, peer port = the client's) and shuts
// it down. The client's own end shares the process but has the ports the other way round.
bool ShutdownConnection(int localPort, int remotePort) {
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
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (PortOf(local) != localPort) continue;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(peer) != remotePort) continue;
        ::shutdown(static_cast<int>(fd), SHUT_RDWR);
        return true;
    }
    return false;
}

bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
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

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, std::string> contents;
    std::map<std::string, Redirect> redirects;
    std::map<std::string, Fault> faults;
    std::map<std::string, int> counts;
    int total = 0;

    // Sleeps for d unless the server stops first; true if it is stopping.
    bool WaitOrStop(std::chrono::milliseconds d) {
        std::unique_lock<std::mutex> lock(mutex);
        return wake.wait_for(lock, d, [this] { return stopping; });
    }

    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Counts the request and takes one use of the fault that applies to it.
    Fault Admit(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        ++counts[path];
        ++total;
        Fault* best = nullptr;
        std::size_t bestLength = 0;
        for (auto& [prefix, fault] : faults) {
            if (fault.times == 0 || path.compare(0, prefix.size(), prefix) != 0) continue;
            if (!best || prefix.size() >= bestLength) {
                best = &fault;
                bestLength = prefix.size();
            }
        }
        if (!best) return Fault{};
        if (best->times > 0) --best->times;
        return *best;
    }

    // Body for a path: in-memory content first, then the folder.
    bool Lookup(const std::string& path, std::string& body) {
        {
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

    void Handle(const httplib::Request& req, httplib::Response& res) {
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
                if (WaitOrStop(std::chrono::milliseconds(fault.delayMs))) {
                    res.status = 503;
                    return;
                }
                break;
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
        if (!Lookup(req.path, *body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const std::size_t size = body->size();
        const std::size_t partial =
            fault.bytesBeforeFault < 0 ? size / 2
                                       : std::min(size, static_cast<std::size_t>(fault.bytesBeforeFault));
        const char* type = "application/octet-stream";
        switch (fault.kind) {
            case FaultKind::StalledBody:
                res.set_content_provider(size, type, [this, body, partial](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    // Hold the connection open and silent until the server stops.
                    while (!WaitOrStop(std::chrono::milliseconds(200))) {
                    }
                    return false;
                });
                return;
            case FaultKind::TruncatedBody:
                res.set_content_provider(size, type, [body, partial](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < partial) return sink.write(body->data() + offset, partial - offset);
                    return false;  // httplib closes the connection short of the announced length
                });
                return;
            case FaultKind::SlowTrickle: {
                // A tenth of the rate every 100 ms.
                const std::size_t step = std::max<std::size_t>(1, fault.bytesPerSecond / 10);
                res.set_content_provider(size, type, [this, body, step](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (WaitOrStop(std::chrono::milliseconds(100))) return false;
                    return sink.write(body->data() + offset, std::min(step, length));
                });
                return;
            }
            default:
                res.set_content(*body, type);
                return;
        }
    }
};

TestHttpServer::TestHttpServer(std::string rootDir) : mImpl(std::make_unique<Impl>()) {
    mImpl->root = std::move(rootDir);
}

TestHttpServer::~TestHttpServer() { Stop(); }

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
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    impl.server.Get(".*", [&impl](const httplib::Request& req, httplib::Response& res) { impl.Handle(req, res); });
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

int TestHttpServer::Port() const { return mImpl->port; }

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mImpl->port) + path;
}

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
    mImpl->faults[prefix] = fault;
}

void TestHttpServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->faults.clear();
}

int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const auto it = mImpl->counts.find(path);
    return it == mImpl->counts.end() ? 0 : it->second;
}

int TestHttpServer::TotalRequests() const {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    return mImpl->total;
}

}  // namespace quarrow::test
