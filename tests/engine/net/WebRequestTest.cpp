/*
 * Runs WebRequest and its process-wide WebRequestManager against an HTTP server on the loopback
 * address and against local files, checking results, errors, timing and what is left on disk. A
 * typical test tells the server how to misbehave for a path, builds a request, sets limits and a
 * callback, sends it, then polls until it is done. Transfers advance through
 * WebRequestManager::Poll, so a test that neither polls nor expects an immediate end would see no
 * progress. Manager settings outlive a request, so the fixture puts them back after each test.
 * Time bounds come in pairs where it matters: a lower one shows that a limit was waited for, an
 * upper one that it was kept.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/WebRequestManager.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using quarrow::test::Fault;
using quarrow::test::TestHttpServer;
using Clock = std::chrono::steady_clock;

// Fourteen bytes including the newline, which must survive unchanged; several tests compare both
// the content and this exact length.
const std::string kSmall = "hello quarrow\n";

// The same seed gives the same bytes on each run, so a failure can be repeated. Taking the low
// eight bits of each draw covers the full byte range, zero bytes included, so a body handled as a
// C string would be cut short and fail the comparison.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Replaces an existing file. The stream closes when the function returns, so the data is out of
// its buffer before a request or the server opens the file. The parent folder must already exist,
// because a failed open is not reported here.
void WriteFile(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

// A missing file reads as an empty string, so comparing the result with non-empty content also
// checks that the file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls once per simulated frame until cond holds or the time limit passes; true if it held.
bool PollUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + limit;
    // The condition is tested before the first poll, so one that already holds costs no poll, and
    // again after each poll. It may therefore be used as a per-frame hook, as the progress test
    // does to collect samples.
    while (!cond()) {
        if (Clock::now() > deadline) return false;
        WebRequestManager::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
}

// Returns false when the limit passes, with the request still running. Callers assert on the
// result first, since the values read afterwards are final only once the request is done.
bool RunToEnd(WebRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PollUntil([&] { return request.IsDone(); }, limit);
}

// Gives each test its own folder and server. Downloads that go to disk are aimed at the "sub"
// folder, apart from the served files, so listing that folder shows exactly what a download left
// behind, temporaries included.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        mDir = fs::temp_directory_path() / ("quarrow-net-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before its TearDown may have left a folder under the same name if the
        // process id came round again; stale files would upset the checks on folder contents.
        fs::remove_all(mDir);
        fs::create_directories(mDir / "sub");
        // 256 * 1024 = 262144 bytes. The rates in the trickle tests are chosen against this size:
        // at 512 KB/s the body takes half a second, at 16 KB/s sixteen seconds.
        mBig = RandomBytes(256 * 1024, 7);
        WriteFile(mDir / "small.txt", kSmall);
        WriteFile(mDir / "big.bin", mBig);
        mServer = std::make_unique<TestHttpServer>(mDir.string());
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why
        // TearDown can rely on mServer having been created.
        ASSERT_TRUE(mServer->Start());
    }

    void TearDown() override {
        // Requests left running by a test that returned early are ended before the server stops
        // and before the folder they may be writing to is removed.
        WebRequestManager::AbortAll();
        // These settings belong to the manager and not to a request, so without the reset a test
        // that switched the network off would make the next one fail.
        WebRequestManager::SetNetworkEnabled(true);
        WebRequestManager::SetRemoteFolders({});
        // An observer set by a test captures that test's local variables, which are gone by now;
        // leaving it installed would let the next request write through dead references.
        WebRequestManager::SetRequestObserver({});
        mServer->Stop();
        // Catches a request that ended without being released by the manager, whichever test
        // caused it.
        EXPECT_EQ(WebRequestManager::ActiveCount(), 0u);
        fs::remove_all(mDir);
    }

    // Short limits keep fault cases quick; the defaults (10 s connect, 30 s stall) are far longer.
    static std::shared_ptr<WebRequest> Quick(std::shared_ptr<WebRequest> request) {
        // Two seconds for each limit explains the 3500 ms bounds further down: a stall is noticed
        // after about two seconds, and the rest is slack for a loaded machine. The same pointer is
        // returned so the call can wrap a factory call.
        request->SetConnectTimeoutSeconds(2);
        request->SetLowSpeedTimeSeconds(2);
        return request;
    }

    // The path goes in as it is, without percent-encoding. The test with odd file names depends on
    // this.
    std::string FileUrl(const std::string& name) const { return "file://" + (mDir / name).string(); }

    // Lists one level, files and folders alike. Directory iteration has no defined order, so
    // callers compare only against zero or one name.
    std::vector<std::string> Entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path mDir;
    std::string mBig;
    std::unique_ptr<TestHttpServer> mServer;
};

// Samples the progress on each pass while the server meters the body out, then checks the whole
// series at once.
TEST_F(WebRequestTest, ProgressRisesMonotonicallyAndReachesOneBeforeTheCallback) {
    // 256 KB at 512 KB/s: about half a second of frames with partial progress.
    mServer->SetFault("/big.bin", Fault::Trickle(512 * 1024));
    auto request = Quick(WebRequest::Get(mServer->Url("/big.bin")));
    int calls = 0;
    float progressInCallback = -1.0f;
    request->SetCompletedCallback([&](WebRequest& r) {
        ++calls;
        progressInCallback = r.Progress();
        EXPECT_TRUE(r.IsDone());
    });
    ASSERT_TRUE(request->SendWebRequest());
    // A request can be sent once; the second call reports false and must not disturb the transfer
    // already under way, which the single callback and the full body confirm below.
    EXPECT_FALSE(request->SendWebRequest());

    std::vector<float> seen;
    // The condition doubles as the sampler: it records a value before each poll and one more when
    // the request is found done, so the series also includes the final value.
    ASSERT_TRUE(PollUntil([&] {
        seen.push_back(request->Progress());
        if (!request->IsDone()) {
            EXPECT_LT(request->Progress(), 1.0f);
        }
        return request->IsDone();
    }));
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // Equal neighbours are allowed, since many passes see no new bytes; a step backwards is not.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    int partial = 0;
    for (const float p : seen) partial += (p > 0.0f && p < 1.0f) ? 1 : 0;
    // Half a second of transfer polled a few milliseconds apart gives far more than three samples
    // between 0 and 1. The low threshold keeps a slow machine from failing the test while still
    // ruling out a jump straight from 0 to 1.
    EXPECT_GE(partial, 3);
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progressInCallback, 1.0f);
    EXPECT_EQ(request->Data(), mBig);
    EXPECT_EQ(request->DownloadedBytes(), mBig.size());
    EXPECT_EQ(request->ContentLength(), static_cast<std::int64_t>(mBig.size()));
    EXPECT_EQ(WebRequestManager::ActiveCount(), 0u);
}

// One row of the status test. The content length is what the server announces, so a HEAD row has
// empty data but the same length as its GET: 14 for the small file and 10 for the "not found" body
// and its newline.
struct StatusCase {
    const char* name;
    std::string path;
    bool head;
    long code;
    WebRequestResult result;
    std::string data;
    std::int64_t contentLength;
};

TEST_F(WebRequestTest, GetAndHeadReportStatusDataAndLength) {
    const std::int64_t smallLength = static_cast<std::int64_t>(kSmall.size());
    const StatusCase cases[] = {
        {"get ok", "/small.txt", false, 200, WebRequestResult::Success, kSmall, smallLength},
        {"get missing", "/nope.txt", false, 404, WebRequestResult::ProtocolError, "not found\n", 10},
        {"head ok", "/small.txt", true, 200, WebRequestResult::Success, "", smallLength},
        {"head missing", "/nope.txt", true, 404, WebRequestResult::ProtocolError, "", 10},
        {"traversal refused", "/sub/%2e%2e/%2e%2e/etc/passwd", false, 404, WebRequestResult::ProtocolError, "not found\n", 10},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Quick(c.head ? WebRequest::Head(mServer->Url(c.path)) : WebRequest::Get(mServer->Url(c.path)));
        EXPECT_STREQ(request->Method(), c.head ? "HEAD" : "GET");
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Data(), c.data);
        EXPECT_EQ(request->ContentLength(), c.contentLength);
        EXPECT_EQ(request->Error().empty(), c.result == WebRequestResult::Success);
        // On failure this compares the progress with itself and so holds trivially; the check
        // below covers that case by requiring less than one.
        EXPECT_EQ(request->Progress(), c.result == WebRequestResult::Success ? 1.0f : request->Progress());
        if (c.result != WebRequestResult::Success) {
            EXPECT_LT(request->Progress(), 1.0f);
        }
    }
}

TEST_F(WebRequestTest, FileUrlsServeGetAndHeadIncludingPackageForm) {
    // Each odd part would change meaning if the path were treated as an encoded URL: %41 would
    // decode to "A", and everything from # on would be dropped as a fragment. The file is found
    // only when the path is taken literally.
    const std::string odd = "with space %41 #hash.txt";
    WriteFile(mDir / "sub" / odd, "odd name");
    struct Case {
        const char* name;
        std::string url;
        bool head;
        WebRequestResult result;
        std::string data;
    };
    const Case cases[] = {
        {"get", FileUrl("small.txt"), false, WebRequestResult::Success, kSmall},
        {"head", FileUrl("small.txt"), true, WebRequestResult::Success, ""},
        {"plain path with url characters", FileUrl("sub/" + odd), false, WebRequestResult::Success, "odd name"},
        {"package form", "jar:file://" + mDir.string() + "!/sub/" + odd, false, WebRequestResult::Success, "odd name"},
        {"missing", FileUrl("absent.bin"), false, WebRequestResult::ConnectionError, ""},
        {"missing head", FileUrl("absent.bin"), true, WebRequestResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = c.head ? WebRequest::Head(c.url) : WebRequest::Get(c.url);
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_EQ(request->Data(), c.data);
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(request->Progress(), 1.0f);
            // Holds for HEAD as well: the size is reported although no data is delivered.
            EXPECT_GT(request->ContentLength(), 0);
        } else {
            EXPECT_FALSE(request->Error().empty());
        }
    }
    // The server is running all through this test, so a zero count shows that file addresses did
    // not go through HTTP.
    EXPECT_EQ(mServer->TotalRequests(), 0);
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFive) {
    // Two hops, /old to /moved to /small.txt, the second with an explicit 301. The counts below
    // show that each hop was requested once, and the final code is that of the last answer, not of
    // a redirect.
    mServer->AddRedirect("/old", "/moved");
    mServer->AddRedirect("/moved", "/small.txt", 301);
    auto followed = Quick(WebRequest::Get(mServer->Url("/old")));
    followed->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*followed));
    EXPECT_EQ(followed->Result(), WebRequestResult::Success) << followed->Error();
    EXPECT_EQ(followed->ResponseCode(), 200);
    EXPECT_EQ(followed->Data(), kSmall);
    EXPECT_EQ(mServer->RequestCount("/moved"), 1);
    EXPECT_EQ(mServer->RequestCount("/small.txt"), 1);

    mServer->AddRedirect("/loop", "/loop");
    auto looping = Quick(WebRequest::Get(mServer->Url("/loop")));
    looping->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*looping));
    EXPECT_EQ(looping->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(mServer->RequestCount("/loop"), 6);  // the first request and five redirects

    // A server must not be able to send the client to local files, to other hosts over plain http or
    // to an address with user-info: every target is checked as a fresh request would be.
    const std::string refusedTargets[] = {
        FileUrl("small.txt"),
        "http://example.com/small.txt",
        "http://127.0.0.2:" + std::to_string(mServer->Port()) + "/small.txt",
        "http://localhost:x@127.0.0.1:" + std::to_string(mServer->Port()) + "/small.txt",
        "ftp://127.0.0.1/small.txt",
    };
    for (const std::string& target : refusedTargets) {
        SCOPED_TRACE(target);
        mServer->AddRedirect("/elsewhere", target);
        // The count at /small.txt already stands at one from the first part, so each round
        // compares against its own starting value. Targets that carry the server's real port would
        // raise it if they were followed.
        const int before = mServer->RequestCount("/small.txt");
        auto refused = Quick(WebRequest::Get(mServer->Url("/elsewhere")));
        refused->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*refused));
        EXPECT_EQ(refused->Result(), WebRequestResult::ConnectionError);
        EXPECT_NE(refused->Error().find("Redirect refused"), std::string::npos) << refused->Error();
        EXPECT_TRUE(refused->Data().empty());
        // A refused redirect is not counted as followed, so the count stays at zero although the
        // server did answer with one.
        EXPECT_EQ(refused->RedirectCount(), 0);
        EXPECT_EQ(mServer->RequestCount("/small.txt"), before);
    }
    // A full loopback address is followed like a path; the redirect's own body never reaches the file.
    mServer->AddRedirect("/full", "http://localhost:" + std::to_string(mServer->Port()) + "/small.txt", 307);
    // Going to a file makes a stray redirect body visible: had it been written too, the file would
    // differ from the small text.
    const fs::path out = mDir / "sub" / "redirected";
    auto toDisk = Quick(WebRequest::GetToFile(mServer->Url("/full"), out.string()));
    toDisk->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*toDisk));
    EXPECT_EQ(toDisk->Result(), WebRequestResult::Success) << toDisk->Error();
    EXPECT_EQ(toDisk->RedirectCount(), 1);
    EXPECT_EQ(ReadFile(out), kSmall);
}

// An address is refused before anything is sent: the server never sees the request and the request
// is done when SendWebRequest returns.
TEST_F(WebRequestTest, RefusedAddressesEndAtOnceWithoutReachingTheServer) {
    const std::string port = std::to_string(mServer->Port());
    const std::string cases[] = {
        "http://localhost:x@127.0.0.1:" + port + "/small.txt",
        "http://user@127.0.0.1:" + port + "/small.txt",
        "http://127.0.0.1:" + port + "/small.txt\x01",
        "http://127.0.0.1:" + port + "/small.txt\r\nX-Injected: 1",
        "http://127.0.0.2:" + port + "/small.txt",
        "http://example.com/small.txt",
        "scp://127.0.0.1:" + port + "/small.txt",
        "http:/127.0.0.1:" + port + "/small.txt",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        // The callback must be set before sending, because for a refused address it runs inside
        // SendWebRequest. No poll follows, so a count of one shows exactly that.
        int calls = 0;
        auto request = WebRequest::Get(url);
        request->SetCompletedCallback([&calls](WebRequest&) { ++calls; });
        request->SendWebRequest();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        // A reverse search limited to position 0 is a prefix test: the message must begin with
        // this text, not merely contain it.
        EXPECT_EQ(request->Error().rfind("Refused address: ", 0), 0u) << request->Error();
    }
    EXPECT_EQ(mServer->TotalRequests(), 0);
}

// The byte limit holds whether or not the server announces the length: an announced length over it
// ends the request before a body byte is taken, a body growing past it ends the request at once.
TEST_F(WebRequestTest, BodiesOverTheByteLimitAreCutAndNeverKept) {
    // The last field is an upper bound on the bytes accepted. It is zero where the announced
    // length alone decides, and the limit itself where the excess shows only as the body arrives.
    struct Case {
        const char* name;
        Fault fault;
        std::uint64_t limit;
        WebRequestResult result;
        std::uint64_t mostBytesTaken;
    };
    // Used as the limit in the last row to pin the boundary: a body of exactly the limit is
    // accepted, so the check must be "more than" and not "at least".
    const std::uint64_t big = mBig.size();
    const Case cases[] = {
        {"announced over the limit", Fault{}, 1000, WebRequestResult::DataProcessingError, 0},
        {"1 GiB announced", Fault::Huge(1LL << 30, true), 64 * 1024, WebRequestResult::DataProcessingError, 0},
        {"1 GiB without a length", Fault::Huge(1LL << 30, false), 64 * 1024, WebRequestResult::DataProcessingError, 64 * 1024},
        {"cut without a length, over", Fault::CutWithoutLength(), 1000, WebRequestResult::DataProcessingError, 1000},
        {"exactly the limit", Fault{}, big, WebRequestResult::Success, big},
    };
    // Memory and file downloads store the body differently, so each row runs through both.
    for (const bool toFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? " (to a file)" : " (in memory)"));
            const fs::path out = mDir / "sub" / "capped";
            // The fault is registered for "/big" while the request asks for "/big.bin"; these
            // tests rely on the server not needing the exact path.
            mServer->SetFault("/big", c.fault);
            auto request = Quick(toFile ? WebRequest::GetToFile(mServer->Url("/big.bin"), out.string())
                                        : WebRequest::Get(mServer->Url("/big.bin")));
            request->SetMaxBytes(c.limit);
            request->SendWebRequest();
            ASSERT_TRUE(RunToEnd(*request));
            EXPECT_EQ(request->Result(), c.result) << request->Error();
            EXPECT_LE(request->DownloadedBytes(), c.mostBytesTaken);
            if (c.result == WebRequestResult::Success) {
                EXPECT_EQ(toFile ? ReadFile(out) : request->Data(), mBig);
            } else {
                EXPECT_TRUE(request->Data().empty());
                // An empty folder means that neither the target nor a partly written temporary
                // remains.
                EXPECT_TRUE(Entries(mDir / "sub").empty());
            }
            // Keeps the emptiness check above independent of the order of the rows. Removing a
            // file that does not exist is no error, so the in-memory rounds pass through here too.
            fs::remove(out);
        }
    }
}

// A transfer that keeps trickling is cut once it runs past what its size allows at the slowest rate
// accepted; a quick one under the same rule comes through.
TEST_F(WebRequestTest, ATransferRunningPastTheTimeItsSizeAllowsIsCut) {
    using std::chrono::milliseconds;
    // The allowance is size divided by rate: 262144 / 262144 = 1 s, above the half-second minimum,
    // so the division decides here.
    const double rate = 256.0 * 1024;  // the 256 KB body may take one second, and no less than 0.5 s
    struct Case {
        const char* name;
        Fault fault;
        WebRequestResult result;
        milliseconds within;
    };
    // At 40 KB/s the body would need 6.4 s and is cut after about one; at 8 MB/s it needs about
    // 0.03 s. The trickle never pauses for the two seconds of the stall limit, so only the limit
    // derived from the size can end it.
    const Case cases[] = {
        {"trickle", Fault::Trickle(40 * 1024), WebRequestResult::ConnectionError, milliseconds(2500)},
        {"quick", Fault::Trickle(8 * 1024 * 1024), WebRequestResult::Success, milliseconds(2000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mServer->SetFault("/big", c.fault);
        auto request = Quick(WebRequest::Get(mServer->Url("/big.bin")));
        request->SetTimeLimitFromSize(0.5, rate);
        const auto start = Clock::now();
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request));
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_LE(took, c.within);
        if (c.result != WebRequestResult::Success) {
            // A little under the full second, to allow for timer rounding, yet late enough to rule
            // out a cut at the half-second minimum.
            EXPECT_GE(took, milliseconds(900));
            EXPECT_NE(request->Error().find("too slow"), std::string::npos) << request->Error();
            EXPECT_GT(request->DownloadedBytes(), 0u) << "it was not a stall: bytes kept arriving";
        }
    }
}

// While a transfer runs, and for a second after a network download failed, a simulated clock should
// keep to real time; file reads and successes do not count.
TEST_F(WebRequestTest, TheNetworkIsBusyWhileATransferRunsAndJustAfterADownloadFailed) {
    // The memory of a failed download is shared by the whole process and lasts a second, so a
    // failure in an earlier test could otherwise still count as busy here.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // earlier failures of this program
    EXPECT_FALSE(WebRequestManager::NetworkBusy());
    // The server sends part of the body and then goes quiet, which holds the transfer open until
    // the abort below.
    mServer->SetFault("/big", Fault::Stalled(1000));
    auto running = Quick(WebRequest::Get(mServer->Url("/big.bin")));
    running->SendWebRequest();
    EXPECT_TRUE(WebRequestManager::NetworkBusy());
    const auto waitStart = Clock::now();
    WebRequestManager::WaitForActivity(0.05);
    // The wait asks for 50 ms at most. The generous bound only has to show that it does not block
    // until the stalled transfer ends.
    EXPECT_LE(Clock::now() - waitStart, std::chrono::milliseconds(500));
    running->Abort();
    EXPECT_FALSE(WebRequestManager::NetworkBusy()) << "an abort is not a failure of the server";

    auto local = WebRequest::Get(FileUrl("absent"));
    local->SendWebRequest();
    // This one does fail, but on a missing local file, so the network must still count as idle.
    ASSERT_TRUE(RunToEnd(*local));
    EXPECT_FALSE(WebRequestManager::NetworkBusy());

    mServer->SetFault("/small", Fault::ServerError());
    auto failing = Quick(WebRequest::Get(mServer->Url("/small.txt")));
    failing->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*failing));
    // Taken after the polling loop has noticed the end, so slightly later than the failure itself.
    // The lower bound of 900 ms below leaves room for that.
    const auto failedAt = Clock::now();
    EXPECT_TRUE(WebRequestManager::NetworkBusy());
    ASSERT_TRUE(PollUntil([] { return !WebRequestManager::NetworkBusy(); }, std::chrono::seconds(3)));
    EXPECT_GE(Clock::now() - failedAt, std::chrono::milliseconds(900));
}

// One row of the fault test. The code is 0 where the connection ended before a status line came,
// and 200 where the headers arrived but the body did not complete. A row marked as keeping data
// may still hold a body after an error, so its content is checked only on success.
struct FaultCase {
    const char* name;
    Fault fault;
    int totalTimeoutSeconds;
    WebRequestResult result;
    long code;
    bool keepsData;
    std::chrono::milliseconds within;
};

TEST_F(WebRequestTest, InjectedFaultsEndWithTheRightErrorWithinTheirTimeOut) {
    using std::chrono::milliseconds;
    // A total limit of 0 does not end a request at once: the short delay succeeds under it. For
    // the rest, a 4 s delay outlasts the 2 s stall limit and is cut early, and a 16 KB/s trickle
    // would need 16 s, so its total limit of 1 s ends it.
    const FaultCase cases[] = {
        {"404", Fault::NotFound(), 0, WebRequestResult::ProtocolError, 404, true, milliseconds(1000)},
        {"500", Fault::ServerError(), 0, WebRequestResult::ProtocolError, 500, true, milliseconds(1000)},
        {"stalled body", Fault::Stalled(1000), 0, WebRequestResult::ConnectionError, 200, false, milliseconds(3500)},
        {"stalled after headers", Fault::Stalled(0), 0, WebRequestResult::ConnectionError, 200, false, milliseconds(3500)},
        {"truncated body", Fault::Truncated(), 0, WebRequestResult::ConnectionError, 200, false, milliseconds(1000)},
        {"truncated to nothing", Fault::Truncated(0), 0, WebRequestResult::ConnectionError, 200, false, milliseconds(1000)},
        {"dropped connection", Fault::Dropped(), 0, WebRequestResult::ConnectionError, 0, false, milliseconds(1000)},
        {"delay before answer", Fault::Delayed(4000), 0, WebRequestResult::ConnectionError, 0, false, milliseconds(3500)},
        {"trickle past the total limit", Fault::Trickle(16 * 1024), 1, WebRequestResult::ConnectionError, 200, false, milliseconds(3000)},
        {"short delay", Fault::Delayed(200), 0, WebRequestResult::Success, 200, true, milliseconds(2000)},
        {"fast trickle", Fault::Trickle(4 * 1024 * 1024), 0, WebRequestResult::Success, 200, true, milliseconds(3000)},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        mServer->SetFault("/big", c.fault);
        auto request = Quick(WebRequest::Get(mServer->Url("/big.bin")));
        request->SetTimeoutSeconds(c.totalTimeoutSeconds);
        const auto start = Clock::now();
        request->SendWebRequest();
        // Longer than the largest bound in the table, so a request that is merely late is reported
        // with its row's own time check before this wait gives up.
        ASSERT_TRUE(RunToEnd(*request, std::chrono::seconds(15)));
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        EXPECT_LE(took, c.within);
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Error().empty(), c.result == WebRequestResult::Success);
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(request->Data(), mBig);
        } else {
            EXPECT_LT(request->Progress(), 1.0f);
            if (!c.keepsData) {
                EXPECT_TRUE(request->Data().empty());
            }
        }
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
    // Bind a port and close it again: nothing listens there now.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and the system picks a free one; reading the socket's
    // name back afterwards tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    auto request = Quick(WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x"));
    request->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*request, std::chrono::seconds(5)));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    // No server answered, so there is no status to report.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebRequestTest, UnansweredConnectGivesUpAtTheConnectTimeOut) {
    // A listener that never accepts, with its queue filled: further handshakes get no answer.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // The smallest backlog, so a few pending connections are enough to fill the queue.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof(addr);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    // Nobody accepts these connections, so they stay in the listener's queue for the whole test.
    // Their descriptors are kept because closing them early could free places again.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that gets no answer would otherwise hang the test
        // itself. Its return value is ignored: "in progress" is the expected outcome.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        fillers.push_back(fd);
    }
    // Gives the handshakes over loopback time to settle, so that the queue is full before the real
    // request tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x");
    request->SetConnectTimeoutSeconds(1);
    // Raised well above the connect limit so that the stall limit cannot be what ends the request.
    request->SetLowSpeedTimeSeconds(30);
    const auto start = Clock::now();
    request->SendWebRequest();
    // The outcome is stored and asserted only after the sockets are closed; a fatal assertion here
    // would return at once and leak them.
    const bool ended = RunToEnd(*request, std::chrono::seconds(5));
    const auto took = Clock::now() - start;
    for (const int fd : fillers) ::close(fd);
    ::close(listener);
    ASSERT_TRUE(ended);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LE(took, std::chrono::milliseconds(2500));
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(request->Error().find("onnect"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, FaultLimitedToTwoRequestsFailsTwiceThenWorks) {
    // The fault wears off after two answers, and the third request gets the real file. Failed
    // answers count as requests too, hence three at the end, which also shows that the client does
    // not retry on its own.
    mServer->SetFault("/small", Fault::ServerError().Times(2));
    const WebRequestResult expected[] = {WebRequestResult::ProtocolError, WebRequestResult::ProtocolError,
                                         WebRequestResult::Success};
    for (const WebRequestResult want : expected) {
        auto request = Quick(WebRequest::Get(mServer->Url("/small.txt")));
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request));
        EXPECT_EQ(request->Result(), want);
    }
    EXPECT_EQ(mServer->RequestCount("/small.txt"), 3);
}

TEST_F(WebRequestTest, OtherSchemesAreRefused) {
    for (const std::string url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/x", "dict://127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request, std::chrono::seconds(5)));
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    }
}

TEST_F(WebRequestTest, NetworkSwitchRefusesHttpAtOnceButKeepsFilesAndRecordsEveryUrl) {
    std::vector<std::string> seen;
    WebRequestManager::SetRequestObserver(
        [&](const std::string& method, const std::string& url) { seen.push_back(method + " " + url); });

    mServer->SetFault("/big", Fault::Stalled(1000));
    auto running = Quick(WebRequest::Get(mServer->Url("/big.bin")));
    running->SendWebRequest();
    // Waits for body bytes so that the switch below hits a transfer that is really under way, not
    // one still connecting.
    ASSERT_TRUE(PollUntil([&] { return running->DownloadedBytes() > 0; }));

    WebRequestManager::SetNetworkEnabled(false);
    EXPECT_FALSE(WebRequestManager::IsNetworkEnabled());
    // Checked without a poll in between: switching off ends running HTTP transfers before the call
    // returns.
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(running->Result(), WebRequestResult::ConnectionError);

    int calls = 0;
    auto refused = WebRequest::Head(mServer->Url("/small.txt"));
    refused->SetCompletedCallback([&](WebRequest&) { ++calls; });
    refused->SendWebRequest();
    EXPECT_TRUE(refused->IsDone());  // no frame needed
    EXPECT_EQ(refused->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(calls, 1);

    auto local = WebRequest::Get(FileUrl("small.txt"));
    local->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*local));
    EXPECT_EQ(local->Result(), WebRequestResult::Success);

    WebRequestManager::SetNetworkEnabled(true);
    auto again = Quick(WebRequest::Get(mServer->Url("/small.txt")));
    again->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*again));
    EXPECT_EQ(again->Result(), WebRequestResult::Success);

    // The refused HEAD never reached the server, so only the GET after switching on again is
    // counted.
    EXPECT_EQ(mServer->RequestCount("/small.txt"), 1);
    // The observer sees requests in sending order, including the one refused by the switch and the
    // one for a local file, so this list is longer than what the server saw.
    const std::vector<std::string> want = {
        "GET " + mServer->Url("/big.bin"), "HEAD " + mServer->Url("/small.txt"), "GET " + FileUrl("small.txt"),
        "GET " + mServer->Url("/small.txt")};
    EXPECT_EQ(seen, want);
}

// The desktop's content server and probe are folders that stand for other machines: switching the
// network off takes them away, while the package and every other local file keep opening.
TEST_F(WebRequestTest, NetworkSwitchTakesTheRemoteFoldersAwayToo) {
    fs::create_directories(mDir / "server" / "scenes");
    // Its name begins with the whole name of the remote folder, so a plain text-prefix comparison
    // would wrongly treat it as remote.
    fs::create_directories(mDir / "serverside");
    fs::create_directories(mDir / "assets");
    WriteFile(mDir / "server" / "scenes" / "lvl", kSmall);
    WriteFile(mDir / "serverside" / "lvl", kSmall);
    WriteFile(mDir / "assets" / "lvl", kSmall);
    // The trailing slash and the empty entry test the clean-up: the slash is stripped and the
    // empty string dropped. An empty prefix kept in the list could match every path.
    WebRequestManager::SetRemoteFolders({(mDir / "server").string() + "/", ""});
    EXPECT_EQ(WebRequestManager::RemoteFolders(), std::vector<std::string>{(mDir / "server").string()});

    struct Case {
        std::string url;
        bool needsNetwork;
    };
    const std::string root = mDir.string();
    const std::vector<Case> cases = {
        {"file://" + root + "/server/scenes/lvl", true},
        {"file://" + root + "/server", true},
        {"file://" + root + "/server/", true},
        {"file://" + root + "/assets/../server/scenes/lvl", true},  // ".." cannot step around it
        {"file://" + root + "//server/./scenes/lvl", true},
        {"file://" + root + "/serverside/lvl", false},  // a folder of a longer name is another folder
        {"file://" + root + "/assets/lvl", false},
        {"file://" + root + "/server/../assets/lvl", false},
        {"jar:file://" + root + "/server!/scenes/lvl", false},  // the package form is the package
        {mServer->Url("/small.txt"), true},
        {"https://example.com/x", true},
    };
    // The classification is checked with the network still on, so it depends on the address alone
    // and not on the switch.
    for (const Case& c : cases) EXPECT_EQ(WebRequestManager::NeedsNetwork(c.url), c.needsNetwork) << c.url;

    WebRequestManager::SetNetworkEnabled(false);
    for (const Case& c : cases) {
        // The web addresses take part in the classification only; sending them here would test the
        // switch that another test already covers.
        if (c.url.rfind("http", 0) == 0) continue;
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        request->SendWebRequest();
        // Refusal comes before the path is opened, so the rows that name the folder itself give
        // the same error as those naming a file in it.
        if (c.needsNetwork) {
            EXPECT_TRUE(request->IsDone()) << "refused at once, no frame needed";
            EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
            EXPECT_EQ(request->Error(), "Network is switched off");
        } else {
            ASSERT_TRUE(RunToEnd(*request));
            EXPECT_EQ(request->Result(), WebRequestResult::Success);
            EXPECT_EQ(request->Data(), kSmall);
        }
    }
    WebRequestManager::SetNetworkEnabled(true);
    // The same address works again without setting the folders anew: the switch blocks them but
    // does not forget them.
    auto back = WebRequest::Get("file://" + root + "/server/scenes/lvl");
    back->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*back));
    EXPECT_EQ(back->Result(), WebRequestResult::Success);

    // Without remote folders every file:// address is local again.
    WebRequestManager::SetRemoteFolders({});
    // The files are still where they were; only the list decides whether an address needs the
    // network.
    EXPECT_FALSE(WebRequestManager::NeedsNetwork("file://" + root + "/server/scenes/lvl"));
}

TEST_F(WebRequestTest, AbortMidwayEndsOnceAndReleasesTheTransfer) {
    // Part of the body arrives and then nothing, so the request is caught in mid-transfer with
    // bytes already received. The abort comes long before the two-second stall limit could end it
    // instead.
    mServer->SetFault("/big", Fault::Stalled(4096));
    auto request = Quick(WebRequest::Get(mServer->Url("/big.bin")));
    int calls = 0;
    request->SetCompletedCallback([&](WebRequest&) { ++calls; });
    request->SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request->DownloadedBytes() > 0; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(WebRequestManager::ActiveCount(), 1u);

    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    // The bytes received so far are dropped, so a caller cannot mistake a partial body for a
    // result.
    EXPECT_TRUE(request->Data().empty());
    EXPECT_LT(request->Progress(), 1.0f);
    EXPECT_EQ(WebRequestManager::ActiveCount(), 0u);
    request->Abort();
    // The second abort and these extra passes give a repeated completion the chance to show up;
    // the count must stay at one.
    for (int i = 0; i < 5; ++i) WebRequestManager::Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, ManagerKeepsADroppedRequestAliveUntilItEnds) {
    // Declared outside the inner block because the callback writes to them after the block, and
    // with it the test's own pointer to the request, has gone.
    bool done = false;
    std::string data;
    {
        auto request = Quick(WebRequest::Get(mServer->Url("/small.txt")));
        request->SetCompletedCallback([&](WebRequest& r) {
            done = true;
            data = r.Data();
        });
        request->SendWebRequest();
    }
    // There is no request left to ask, so the callback's flag is the only sign of completion.
    // Without the manager's own reference the request would have been destroyed at the end of the
    // block.
    ASSERT_TRUE(PollUntil([&] { return done; }));
    EXPECT_EQ(data, kSmall);
    EXPECT_EQ(WebRequestManager::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, CallbacksMayStartAndPollFurtherRequests) {
    std::shared_ptr<WebRequest> second;
    auto first = Quick(WebRequest::Get(mServer->Url("/small.txt")));
    first->SetCompletedCallback([&](WebRequest&) {
        WebRequestManager::Poll();  // ignored while the outer pass runs
        // Assigned to the outer variable so that the test can follow it. Starting a request from a
        // callback adds to the manager's work while a pass is still running, which must not
        // disturb that pass.
        second = Quick(WebRequest::Head(mServer->Url("/small.txt")));
        second->SendWebRequest();
    });
    first->SendWebRequest();
    // The pointer is null until the first request completes, so it is tested before use.
    ASSERT_TRUE(PollUntil([&] { return second && second->IsDone(); }));
    EXPECT_EQ(first->Result(), WebRequestResult::Success);
    EXPECT_EQ(second->Result(), WebRequestResult::Success);
}

TEST_F(WebRequestTest, GetToFileWritesCompleteFilesOnlyAndKeepsTheOldOneOnFailure) {
    const fs::path out = mDir / "sub" / "level.bundle";
    struct Case {
        const char* name;
        Fault fault;
        WebRequestResult result;
    };
    const Case cases[] = {
        {"404", Fault::NotFound(), WebRequestResult::ProtocolError},
        {"truncated", Fault::Truncated(), WebRequestResult::ConnectionError},
        {"dropped", Fault::Dropped(), WebRequestResult::ConnectionError},
        {"stalled", Fault::Stalled(1000), WebRequestResult::ConnectionError},
        {"ok", Fault{}, WebRequestResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row without a target, so a file found afterwards was written by that row.
        fs::remove(out);
        mServer->SetFault("/big", c.fault);
        auto request = Quick(WebRequest::GetToFile(mServer->Url("/big.bin"), out.string()));
        request->SendWebRequest();
        ASSERT_TRUE(RunToEnd(*request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        // Empty on success too: the body of a file download goes to disk and is not held in memory
        // as well.
        EXPECT_TRUE(request->Data().empty());
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(ReadFile(out), mBig);
            // A single entry shows that the temporary is gone once the target has its final name.
            EXPECT_EQ(Entries(mDir / "sub"), std::vector<std::string>{"level.bundle"});
        } else {
            EXPECT_FALSE(fs::exists(out));
            EXPECT_TRUE(Entries(mDir / "sub").empty());
        }
    }

    // A later failure leaves the earlier complete file untouched.
    mServer->SetFault("/big", Fault::Truncated());
    // The target from the last row is deliberately kept. Since the new body goes to a temporary
    // first, a truncated transfer can fail without the old content being touched.
    auto failing = Quick(WebRequest::GetToFile(mServer->Url("/big.bin"), out.string()));
    failing->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*failing));
    EXPECT_EQ(failing->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(ReadFile(out), mBig);
    EXPECT_EQ(Entries(mDir / "sub"), std::vector<std::string>{"level.bundle"});
}

TEST_F(WebRequestTest, GetToFileAbortAndUnwritableTargetLeaveNothingBehind) {
    const fs::path out = mDir / "sub" / "scene";
    mServer->SetFault("/big", Fault::Stalled(8192));
    auto request = Quick(WebRequest::GetToFile(mServer->Url("/big.bin"), out.string()));
    request->SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request->DownloadedBytes() > 0; }));
    EXPECT_EQ(Entries(mDir / "sub").size(), 1u);  // the temporary
    request->Abort();
    // Checked right after the abort with no poll between, so the temporary must be closed and
    // deleted within the call.
    EXPECT_TRUE(Entries(mDir / "sub").empty());

    // The missing folder is not created for the caller. The source file is readable, so the error
    // comes from the target alone and is a data processing error, reported before SendWebRequest
    // returns.
    auto nowhere = WebRequest::GetToFile(FileUrl("small.txt"), (mDir / "no-such-folder" / "x").string());
    nowhere->SendWebRequest();
    EXPECT_TRUE(nowhere->IsDone());
    EXPECT_EQ(nowhere->Result(), WebRequestResult::DataProcessingError);
    EXPECT_FALSE(nowhere->Error().empty());

    // Uses the same target as the aborted download, which shows that the abort left nothing that
    // blocks the path, and that a local source goes to disk just as an HTTP one does.
    auto fromFile = WebRequest::GetToFile(FileUrl("big.bin"), out.string());
    fromFile->SendWebRequest();
    ASSERT_TRUE(RunToEnd(*fromFile));
    EXPECT_EQ(fromFile->Result(), WebRequestResult::Success) << fromFile->Error();
    EXPECT_EQ(ReadFile(out), mBig);
    EXPECT_EQ(fromFile->DownloadedBytes(), mBig.size());
}

}  // namespace
}  // namespace engine
