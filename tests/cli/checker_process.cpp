#include "checker_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bvlc::test {

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CheckerCommand(const std::vector<std::string>& args) {
    std::string command = Quote(BVLC_CHECK_EXE);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    return command;
}

ProcessResult RunShell(const std::string& command, const std::filesystem::path& folder) {
    const int status = std::system(("cd " + Quote(folder.string()) + " && (" + command + ")").c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(folder / "stdout.txt");
    result.err = ReadFile(folder / "stderr.txt");
    return result;
}

} // namespace

std::vector<std::string> ProcessResult::OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ProcessResult RunChecker(const std::vector<std::string>& args, const std::string& input,
                         const std::filesystem::path& folder) {
    std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
    return RunShell("timeout 60 " + CheckerCommand(args) + " <stdin.txt >stdout.txt 2>stderr.txt", folder);
}

ProcessResult RunCheckerWithOutput(const std::vector<std::string>& args, const std::string& input,
                                   const std::string& outputRedirection,
                                   const std::filesystem::path& folder) {
    std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
    std::filesystem::remove(folder / "stdout.txt");
    return RunShell(
        "timeout 60 " + CheckerCommand(args) + " <stdin.txt " + outputRedirection + " 2>stderr.txt", folder);
}

ProcessResult RunCheckerInterrupted(const std::vector<std::string>& args,
                                    const std::filesystem::path& folder) {
    // Ctrl+C once the first result is out, so the program is surely past its start-up.
    const std::string command = "timeout 60 " + CheckerCommand(args) +
                                " </dev/null >stdout.txt 2>stderr.txt & pid=$!; "
                                "for i in $(seq 200); do [ -s stdout.txt ] && break; sleep 0.05; done; "
                                "kill -INT $pid; wait $pid";
    return RunShell(command, folder);
}

int StartChecker(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    const std::filesystem::path pidFile = folder / "checker.pid";
    RunShell(CheckerCommand(args) + " </dev/null >stdout.txt 2>stderr.txt & echo $! >" +
                 Quote(pidFile.string()),
             folder);
    return std::stoi(ReadFile(pidFile));
}

ProcessResult RunCheckerInTerminal(const std::vector<std::string>& args,
                                   const std::filesystem::path& folder) {
    const std::string inner = CheckerCommand(args) + " </dev/null >stdout.txt";
    return RunShell("timeout 60 script -qec " + Quote(inner) + " /dev/null >stderr.txt", folder);
}

} // namespace bvlc::test
