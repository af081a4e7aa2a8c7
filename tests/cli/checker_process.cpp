/*
 * Runs the checker through the shell and gathers what it left behind. The runners build a quoted
 * command that redirects to fixed file names in the caller's folder; runShell changes to that
 * folder, runs the command and reads the files back. Because the names are fixed, two runs at once
 * in one folder would overwrite each other's files.
 */
#include "checker_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bvlc::test {

namespace {

std::string quote(const std::string& text) {
    // Closes the quotes around an inner quote mark, escapes it and opens them again: it's becomes
    // 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string checkerCommand(const std::vector<std::string>& args) {
    std::string command = quote(BVLC_CHECK_EXE);
    for (const std::string& arg : args)
        command += " " + quote(arg);
    return command;
}

ProcessResult runShell(const std::string& command, const std::filesystem::path& folder) {
    const int status = std::system(("cd " + quote(folder.string()) + " && (" + command + ")").c_str());
    ProcessResult result;
    // -1 means that a signal ended the shell. A run cut off by timeout gives 124.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(folder / "stdout.txt");
    result.err = readFile(folder / "stderr.txt");
    return result;
}

} // namespace

std::vector<std::string> ProcessResult::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ProcessResult runChecker(const std::vector<std::string>& args, const std::string& input,
                         const std::filesystem::path& folder) {
    std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
    return runShell("timeout 60 " + checkerCommand(args) + " <stdin.txt >stdout.txt 2>stderr.txt", folder);
}

ProcessResult runCheckerWithOutput(const std::vector<std::string>& args, const std::string& input,
                                   const std::string& outputRedirection,
                                   const std::filesystem::path& folder) {
    std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
    // Otherwise an earlier run's output would be returned as this one's.
    std::filesystem::remove(folder / "stdout.txt");
    return runShell(
        "timeout 60 " + checkerCommand(args) + " <stdin.txt " + outputRedirection + " 2>stderr.txt", folder);
}

ProcessResult runCheckerInterrupted(const std::vector<std::string>& args,
                                    const std::filesystem::path& folder) {
    // Ctrl+C once the first result is out, so the program is surely past its start-up.
    const std::string command = "timeout 60 " + checkerCommand(args) +
                                " </dev/null >stdout.txt 2>stderr.txt & pid=$!; "
                                "for i in $(seq 200); do [ -s stdout.txt ] && break; sleep 0.05; done; "
                                "kill -INT $pid; wait $pid";
    return runShell(command, folder);
}

int startChecker(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    const std::filesystem::path pidFile = folder / "checker.pid";
    // Has no timeout in front, so $! is the checker's own process id and the caller must end it.
    runShell(checkerCommand(args) + " </dev/null >stdout.txt 2>stderr.txt & echo $! >" +
                 quote(pidFile.string()),
             folder);
    return std::stoi(readFile(pidFile));
}

ProcessResult runCheckerInTerminal(const std::vector<std::string>& args,
                                   const std::filesystem::path& folder) {
    // Quoted a second time below, as script hands it to another shell. Standard error stays on the
    // pseudo terminal.
    const std::string inner = checkerCommand(args) + " </dev/null >stdout.txt";
    return runShell("timeout 60 script -qec " + quote(inner) + " /dev/null >stderr.txt", folder);
}

} // namespace bvlc::test
