#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bvlc::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// Runs bvlc-check with the arguments (shell-quoted here) and the given standard input, in the
// folder, and waits at most a minute for it.
ProcessResult runChecker(const std::vector<std::string>& args, const std::string& input,
                         const std::filesystem::path& folder);

// As runChecker, with standard output sent where the shell redirection says (">/dev/full", ">&-");
// out is then empty.
ProcessResult runCheckerWithOutput(const std::vector<std::string>& args, const std::string& input,
                                   const std::string& outputRedirection, const std::filesystem::path& folder);

// Runs bvlc-check in the background and sends it Ctrl+C (SIGINT) once it has printed a result.
ProcessResult runCheckerInterrupted(const std::vector<std::string>& args,
                                    const std::filesystem::path& folder);

// Starts bvlc-check in the background (output to files in the folder) and returns its process id.
int startChecker(const std::vector<std::string>& args, const std::filesystem::path& folder);

// Runs bvlc-check inside a pseudo terminal (util-linux script) with standard output sent to a
// file; what the terminal showed comes back as err.
ProcessResult runCheckerInTerminal(const std::vector<std::string>& args, const std::filesystem::path& folder);

} // namespace bvlc::test
