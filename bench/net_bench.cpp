// How many frames a 40 KB GET from a loopback server takes when the manager is polled once a frame.
// The server is a minimal one written here (one request per connection, Content-Length, then close),
// so the benchmark links nothing beyond the engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestManager.h"

namespace {

constexpr std::size_t kBodySize = 40 * 1024;
// About one frame at 60 per second: 16667 µs is 16.667 ms.
constexpr auto kFrame = std::chrono::microseconds(16667);

// The constructor opens the listener on the calling thread and the accept loop then runs on
// mThread. Connections are answered one after another. The body and the listener are set before
// the thread starts and stay unchanged until it is joined, so only mStop has to be atomic.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string body) : mBody(std::move(body)) {
        mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still zero from the initialiser, so the system picks a free port, which
        // getsockname reads back below. On failure the constructor returns with mPort 0 and no
        // thread.
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(mListener, 16) != 0) {
            std::fprintf(stderr, "net_bench: cannot listen on loopback\n");
            return;
        }
        socklen_t len = sizeof(addr);
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        // Started last, because Serve reads the listener as soon as it runs.
        mThread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        // Set before the join, or Serve would never leave its loop. The listener is closed only
        // after the join, so the thread never polls a closed descriptor.
        mStop = true;
        if (mThread.joinable()) mThread.join();
        ::close(mListener);
    }

    int Port() const { return mPort; }

private:
    void Serve() {
        while (!mStop) {
            pollfd p{mListener, POLLIN, 0};
            // The 50 ms timeout lets an idle loop look at mStop again; a timeout and an error both
            // just go round.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Answer(fd);
            ::close(fd);
        }
    }

    void Answer(int fd) {
        std::string request;
        char buf[2048];
        // The header may arrive in several pieces, so it is gathered until the blank line that
        // ends it. A client that closes, or stays silent for a second, gets no reply.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // rfind from position 0 can match only at the start, so this is a prefix test. HEAD gets
        // the same Content-Length as GET but no body.
        const bool head = request.rfind("HEAD ", 0) == 0;
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                            std::to_string(mBody.size()) + "\r\nConnection: close\r\n\r\n";
        if (!head) reply += mBody;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            // send may take only part of the reply, hence the offset. MSG_NOSIGNAL turns a closed
            // peer into an error return instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::string mBody;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// Sends at the start of a frame and polls at the end of each frame, as the frame loop does.
void RunFrames(benchmark::State& state, const std::string& url) {
    engine::Log::SetConsoleEnabled(false);
    long framesTotal = 0;
    long framesMax = 0;
    long failures = 0;
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(url);
        request->SendWebRequest();
        long frames = 0;
        // The limit of 600 frames is about 10 seconds; a request still unfinished then is counted
        // as a failure below.
        while (!request->IsDone() && frames < 600) {
            std::this_thread::sleep_for(kFrame);
            engine::WebRequestManager::Poll();
            ++frames;
        }
        if (!request->Succeeded() || request->Data().size() != kBodySize) ++failures;
        framesTotal += frames;
        framesMax = std::max(framesMax, frames);
    }
    state.counters["frames_mean"] = static_cast<double>(framesTotal) / static_cast<double>(state.iterations());
    state.counters["frames_max"] = static_cast<double>(framesMax);
    state.counters["failures"] = static_cast<double>(failures);
}

std::string Body() {
    std::string body(kBodySize, '\0');
    // Gives 7, 138, 13 and so on. As 131 is odd, the pattern takes every byte value once before
    // repeating after 256 bytes.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return body;
}

void BM_LoopbackGet40KbFrames(benchmark::State& state) {
    // Static, so repeated calls of this function share one server, which lives until the process
    // exits.
    static LoopbackServer server(Body());
    RunFrames(state, "http://127.0.0.1:" + std::to_string(server.Port()) + "/level.bundle");
}
BENCHMARK(BM_LoopbackGet40KbFrames)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_FileGet40KbFrames(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quarrow-net-bench-40k.bin";
    {
        // The inner scope closes the stream, so the file is fully written before the first request
        // reads it.
        std::ofstream out(file, std::ios::binary);
        out << Body();
    }
    RunFrames(state, "file://" + file.string());
    std::filesystem::remove(file);
}
BENCHMARK(BM_FileGet40KbFrames)->Iterations(60)->Unit(benchmark::kMillisecond);

// Time from send to done when polled as fast as possible: the request's own cost, without frames.
void BM_LoopbackGet40KbLatency(benchmark::State& state) {
    static LoopbackServer server(Body());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/level.bundle";
    long polls = 0;
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(url);
        request->SendWebRequest();
        // No sleep between polls, so polls_mean counts turns of this loop, not frames.
        while (!request->IsDone()) {
            engine::WebRequestManager::Poll();
            ++polls;
        }
        benchmark::DoNotOptimize(request->Data().size());
    }
    state.counters["polls_mean"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoopbackGet40KbLatency)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
