#pragma once

#include <filesystem>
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
};

}  // namespace quarrow::test
