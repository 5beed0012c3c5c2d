/*
 * Starts child processes for tests and waits for them under a time limit. Run spawns a program
 * with its output sent to two files and reads these back once the wait is over; RunDying forks and
 * runs a function instead. Both leave the child to WaitFor, which polls it, kills it on overrun
 * and turns its end into one number.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace quarrow::test {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the child `pid`, killing it after `limitSeconds`; its exit status, or -1 when it was killed,
// ended by a signal or was lost (`why` then says so when the wait itself failed or ran out).
int WaitFor(pid_t pid, int limitSeconds, std::string& why) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int wstatus = 0;
    bool ended = false;
    while (true) {
        // Polling without blocking, about every 20 ms, lets one thread watch both the child and
        // the deadline.
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) {
            ended = true;
            break;
        }
        if (done < 0 && errno != EINTR) {
            why = std::string("lost the child: ") + std::strerror(errno) + "\n";
            break;
        }
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so a blocking wait is acceptable here; it also reaps the
            // child, which would otherwise stay behind as a zombie.
            ended = ::waitpid(pid, &wstatus, 0) == pid;
            why = "killed after " + std::to_string(limitSeconds) + " s\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

ChildProcess::Outcome ChildProcess::Run(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                                        const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                                        int limitSeconds) {
    Outcome o;
    if (args.empty()) {
        o.err = "no program to run\n";
        return o;
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers borrow the strings in args, which must therefore stay unchanged until the
    // spawn.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order they are added. The files are opened before the folder changes, so
    // a relative path means the same place here as in ReadText below.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message is built from rc and not from
    // errno.
    if (rc != 0) {
        o.err = "could not start " + args[0] + ": " + std::strerror(rc) + "\n";
        return o;
    }

    std::string why;
    const int status = WaitFor(pid, limitSeconds, why);
    o.err = why;
    o.status = status;
    o.out = ReadText(outFile);
    o.err += ReadText(errFile);
    return o;
}

bool ChildProcess::RunDying(const std::function<void()>& body, int limitSeconds) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    std::string why;
    return WaitFor(pid, limitSeconds, why) == 0;
}

}  // namespace quarrow::test
