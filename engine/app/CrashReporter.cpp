/*
 * Turns a fatal signal into a small text file and later reads such files back. Install copies the
 * folder and version into a static slot, publishes its index and then hooks the signals, so
 * OnFatalSignal finds its inputs ready in static memory and builds the report in stack buffers. On
 * a later run List finds those files by the name pattern the handler writes, recovers the time
 * from the ticks line and sorts them. Name pattern and ticks line are therefore a contract between
 * handler and reader: change both sides together.
 */
#include "engine/app/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// Install accepts folders of at most 3007 characters (3072 - 64 - 1), so the terminator fits in
// the slot and the file name still fits behind the folder in a SafeBuffer.
constexpr std::size_t kPathCapacity = 3072;
constexpr std::size_t kVersionCapacity = 128;
constexpr std::size_t kMaxReportBytes = 1 << 20;

// Everything the handler reads is set up before it can run. Two slots let Install re-point the
// folder while a handler could be reading the other one.
struct HandlerSlot {
    char folder[kPathCapacity];
    char version[kVersionCapacity];
};
HandlerSlot gSlots[2];
// Index into gSlots, or -1 until the first Install has filled a slot; with -1 the handler writes
// no report.
std::atomic<int> gActiveSlot{-1};
// Set by the first fatal signal and not cleared again, so a fault inside the handler or on a
// second thread goes straight to the default action instead of starting another report.
std::atomic<bool> gHandling{false};
std::mutex gInstallMutex;
bool gInstalled = false;
// Static, so it outlives every use by the kernel. The handler's two SafeBuffers and its frame
// array live here when it runs on this stack, so larger locals there need more room here.
alignas(16) char gAltStack[64 * 1024];

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    }
    return "signal";
}

// --- async-signal-safe helpers: fixed buffers, no allocation, no locale ---

struct SafeBuffer {
    char data[kPathCapacity + 256];
    std::size_t size = 0;
    // Text that does not fit is cut off silently. One byte is kept free for the terminator, which
    // open() needs when the buffer holds a path.
    void Add(const char* s) {
        while (*s && size + 1 < sizeof data) data[size++] = *s++;
        data[size] = '\0';
    }
    // Collects digits from the lowest up, pads with zeros and then copies them out reversed: 7
    // with minDigits 2 is stored as '7', '0' and comes out as "07". The do loop makes 0 print one
    // digit, and 24 places are enough for the 20 digits of the largest 64-bit value.
    void AddUnsigned(unsigned long long v, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && n < 24);
        while (n < minDigits && n < 24) digits[n++] = '0';
        while (n > 0 && size + 1 < sizeof data) data[size++] = digits[--n];
        data[size] = '\0';
    }
    void AddSigned(long long v) {
        if (v < 0) {
            Add("-");
            // Negating as unsigned keeps the most negative value defined: -2^63 has no positive
            // long long, but 0 - 2^63 wraps to 2^63 here.
            AddUnsigned(0ULL - static_cast<unsigned long long>(v));
        } else {
            AddUnsigned(static_cast<unsigned long long>(v));
        }
    }
    // Takes four bits per round, lowest first, and reverses them on output: 31 gives 'f', then
    // '1', and prints as 0x1f. A 64-bit value needs at most 16 rounds.
    void AddHex(unsigned long long v) {
        Add("0x");
        char digits[17];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v != 0 && n < 16);
        while (n > 0 && size + 1 < sizeof data) data[size++] = digits[--n];
        data[size] = '\0';
    }
};

// write() may accept only part of the data, so the loop goes on from where it stopped. An error or
// a zero result ends it quietly and leaves the report shorter.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    const int slot = gActiveSlot.load();
    if (slot >= 0 && !gHandling.exchange(true)) {
        const HandlerSlot& s = gSlots[slot];
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // A tick is 100 ns, hence the division: 500000000 ns adds 5000000 ticks. The same value
        // goes into the file name, the time line and the ticks line, so the three agree.
        const long long ticks = DateTime::UnixEpochTicks + static_cast<long long>(now.tv_sec) * TimeSpan::TicksPerSecond +
                                now.tv_nsec / 100;
        const long long pid = ::getpid();

        SafeBuffer path;
        path.Add(s.folder);
        path.Add("/crash_");
        path.AddSigned(ticks);
        path.Add("_");
        path.AddSigned(pid);
        path.Add(".txt");
        // A new file of its own, never through a link planted under the name.
        const int fd = ::open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // If the file cannot be created the report is skipped, and the signal still gets its
        // default action below.
        if (fd >= 0) {
            // The calendar helpers of DateTime are plain integer arithmetic.
            const DateTime t(ticks, DateTimeKind::Utc);
            SafeBuffer head;
            head.Add("signal: ");
            head.AddSigned(sig);
            head.Add(" ");
            head.Add(SignalName(sig));
            head.Add("\ntime: ");
            head.AddUnsigned(static_cast<unsigned>(t.Year()), 4);
            head.Add("-");
            head.AddUnsigned(static_cast<unsigned>(t.Month()), 2);
            head.Add("-");
            head.AddUnsigned(static_cast<unsigned>(t.Day()), 2);
            head.Add("T");
            head.AddUnsigned(static_cast<unsigned>(t.Hour()), 2);
            head.Add(":");
            head.AddUnsigned(static_cast<unsigned>(t.Minute()), 2);
            head.Add(":");
            head.AddUnsigned(static_cast<unsigned>(t.Second()), 2);
            head.Add("Z\nticks: ");
            head.AddSigned(ticks);
            head.Add("\npid: ");
            head.AddSigned(pid);
            // For these four signals the kernel fills si_addr with the address of the fault;
            // SIGABRT carries no such address, so the line is left out.
            if (info && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
                head.Add("\naddress: ");
                head.AddHex(reinterpret_cast<unsigned long long>(info->si_addr));
            }
            head.Add("\nversion: ");
            head.Add(s.version);
            head.Add("\nbacktrace:\n");
            // The header must be written before the backtrace, which goes directly to the
            // descriptor and does not pass through this buffer.
            WriteAll(fd, head.data, head.size);
            void* frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            ::fsync(fd);
            ::close(fd);
        }
    }
    // SA_RESETHAND already put the default action back; make sure and let it run. A raised signal
    // is blocked until we return; a fault repeats on the faulting instruction.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Reads at most kMaxReportBytes of a report, opened only as a regular file and not through a link
// (a link named like a report could otherwise send any file of the machine to the analytics service).
bool ReadReport(const fs::path& file, std::string& text) {
    text.clear();
    std::string why;
    const int fd = Files::OpenRegular(file.string(), O_RDONLY, why);
    if (fd < 0) return false;
    char buf[8192];
    while (text.size() < kMaxReportBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // An interrupted read is retried; another error or the end of the file stops the loop, and
        // what was read so far is kept as the report.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The size is tested before each read, so short reads can carry the last block past the limit;
    // the excess is cut here.
    if (text.size() > kMaxReportBytes) text.resize(kMaxReportBytes);
    return true;
}

}  // namespace

bool CrashReporter::IsReportName(std::string_view name) {
    constexpr std::string_view prefix = "crash_";
    constexpr std::string_view suffix = ".txt";
    // Demands at least one character between prefix and suffix, so "crash_.txt" (10 characters)
    // fails and "crash_1.txt" passes. It also keeps the substr lengths below from wrapping around.
    if (name.size() <= prefix.size() + suffix.size()) return false;
    if (name.substr(0, prefix.size()) != prefix || name.substr(name.size() - suffix.size()) != suffix) return false;
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // The minus sign is allowed because the handler writes signed numbers. With no slash or dot
    // accepted here, a name that passes cannot lead out of the folder, which Remove relies on.
    for (char c : middle)
        if (!((c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

bool CrashReporter::Install(const std::string& folder, std::string_view version) {
    std::lock_guard lock(gInstallMutex);
    if (folder.empty() || folder.size() >= kPathCapacity - 64) {
        Log::Error("[CrashReporter] crash report folder path is empty or too long; handler not installed");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("[CrashReporter] cannot create the crash report folder " + folder);
        return false;
    }

    const int current = gActiveSlot.load();
    // Picks the slot that is not active: -1 leads to 0, then 0 to 1 and 1 to 0.
    const int next = current == 0 ? 1 : 0;
    HandlerSlot& slot = gSlots[next];
    std::memcpy(slot.folder, folder.data(), folder.size());
    slot.folder[folder.size()] = '\0';
    // A longer version is shortened to 127 bytes rather than refused.
    const std::size_t vlen = std::min(version.size(), kVersionCapacity - 1);
    std::memcpy(slot.version, version.data(), vlen);
    slot.version[vlen] = '\0';
    // Published only after both strings are complete, so a handler that loads the new index sees a
    // filled slot.
    gActiveSlot.store(next);

    // Later calls only switch the slot; the signal hooks and the alternate stack are set up once.
    if (!gInstalled) {
        // backtrace() loads its unwinder on first use, which allocates; do that here, not in the handler.
        void* warm[4];
        ::backtrace(warm, 4);

        stack_t alt{};
        alt.ss_sp = gAltStack;
        alt.ss_size = sizeof gAltStack;
        alt.ss_flags = 0;
        ::sigaltstack(&alt, nullptr);  // lets a stack overflow still be reported

        struct sigaction action{};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int sig : kFatalSignals) {
            if (::sigaction(sig, &action, nullptr) != 0) {
                Log::Error("[CrashReporter] cannot install the handler for " + std::string(SignalName(sig)));
            }
        }
        gInstalled = true;
    }
    return true;
}

bool CrashReporter::IsInstalled() {
    std::lock_guard lock(gInstallMutex);
    return gInstalled;
}

std::vector<CrashReport> CrashReporter::List(const std::string& folder) {
    std::vector<CrashReport> reports;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return reports;  // no folder: no reports
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a regular file would pass it; the separate
        // symlink test keeps those out.
        if (!IsReportName(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        CrashReport report;
        report.Name = name;
        if (!ReadReport(entry.path(), report.Text)) continue;
        std::optional<DateTime> time;
        const auto line = report.Text.find("\nticks: ");
        if (line != std::string::npos) {
            // 8 is the length of "\nticks: ". If no newline follows, stop is npos and substr
            // simply runs to the end of the text.
            const auto start = line + 8;
            const auto stop = report.Text.find('\n', start);
            time = DateTime::ParseTicks(std::string_view(report.Text).substr(start, stop - start));
        }
        // Reached when the ticks line is missing or gave no time; the file's last write time
        // stands in, converted from nanoseconds to 100 ns ticks.
        if (!time) {
            const auto written = entry.last_write_time(ec);
            if (!ec) {
                const auto sys = std::chrono::file_clock::to_sys(written);
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
                time = DateTime(DateTime::UnixEpochTicks + ns / 100);
            }
        }
        report.Time = time.value_or(DateTime());
        reports.push_back(std::move(report));
    }
    std::sort(reports.begin(), reports.end(), [](const CrashReport& a, const CrashReport& b) {
        // The name breaks ties, so reports with equal times keep a fixed order.
        return a.Time != b.Time ? a.Time < b.Time : a.Name < b.Name;
    });
    return reports;
}

bool CrashReporter::Remove(const std::string& folder, std::string_view name) {
    if (!IsReportName(name)) {
        Log::Error("[CrashReporter] refused to remove a file that is not a crash report");
        return false;
    }
    std::error_code ec;
    // A file that does not exist is no error for fs::remove: the result is false and nothing is
    // logged.
    const bool removed = fs::remove(fs::path(folder) / std::string(name), ec);
    if (ec) Log::Error("[CrashReporter] cannot remove crash report " + std::string(name) + ": " + ec.message());
    return removed && !ec;
}

int CrashReporter::RemoveAll(const std::string& folder) {
    int count = 0;
    // List finishes its directory walk before the first removal, so the folder does not change
    // under the iterator. Files it skipped stay in place.
    for (const CrashReport& report : List(folder))
        if (Remove(folder, report.Name)) ++count;
    return count;
}

}  // namespace engine
