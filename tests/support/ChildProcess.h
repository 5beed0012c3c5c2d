#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarrow::test {

/// Runs a program the way the end-to-end tests run the built game and tools.
///
/// The tests that start one have threads (the loopback server answers on its own), so nothing may run in
/// the child between fork and exec that takes a lock another thread could hold at the fork: an
/// allocation there deadlocks the child for good when a server thread was inside the allocator. Every
/// step the child takes (output files, working folder) is therefore a posix_spawn action, and the argument
/// array is built before the child exists.
struct ChildProcess {
    struct Outcome {
        int status = -1;  // exit status; -1 when killed, ended by a signal or not started
        std::string out;  // standard output
        std::string err;  // standard error, after "killed after N s" when the limit ended it
    };

    /// Runs `args[0]` with `args` from the folder `workDir`, its standard output and error written to
    /// `outFile` and `errFile` (then read back); killed after `limitSeconds`.
    static Outcome Run(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                       const std::filesystem::path& outFile, const std::filesystem::path& errFile, int limitSeconds);

    /// Runs `body` in a forked child that ends at once afterwards (exit 0), running no destructor and
    /// sending nothing more, as a killed game does; the child is killed after `limitSeconds`. True when it
    /// ended by itself with exit 0. Only for a test with no other thread at the fork: the child runs test
    /// code, which allocates.
    static bool RunDying(const std::function<void()>& body, int limitSeconds = 60);
};

}  // namespace quarrow::test
