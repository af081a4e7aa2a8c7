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
    const auto stdinPath = folder / "stdin.txt";
    const auto stdoutPath = folder / "stdout.txt";
    const auto stderrPath = folder / "stderr.txt";
    std::ofstream(stdinPath, std::ios::binary) << input;
    std::string command = "cd " + Quote(folder.string()) + " && timeout 60 " + Quote(BVLC_CHECK_EXE);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += " <" + Quote(stdinPath.string()) + " >" + Quote(stdoutPath.string()) + " 2>" +
               Quote(stderrPath.string());
    const int status = std::system(command.c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(stdoutPath);
    result.err = ReadFile(stderrPath);
    return result;
}

} // namespace bvlc::test
