#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace levelgen {

/// The command line of quarrow-levelgen:
///   generate --seed N --out DIR [--count 100] [--first-downloadable 16] [--diffs DIR] [--font PATH] [--only 1,5,9]
///   validate DIR [--diffs DIR] [--tolerance 18]
///   report DIR [--out docs/levels-difficulty.png] [--svg FILE]
class LevelGenTool {
public:
    /// Runs one command; returns the process exit code (0 success, 1 failures found, 2 usage or input error).
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace levelgen
