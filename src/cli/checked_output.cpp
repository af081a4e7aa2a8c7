#include "cli/checked_output.h"

#include "core/platform/error_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace bvlc::cli {

namespace {

int firstWriteError = 0;

void remember(int error) {
    if (firstWriteError == 0)
        firstWriteError = error != 0 ? error : EIO;
}

bool isClosed(int descriptor) {
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void reserveStandardStreams() {
    // open() takes the lowest free number, which is the one just found closed, as lower ones are open.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isClosed(descriptor))
            open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

void writeOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        remember(errno);
}

void queueOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        remember(errno);
}

void flushOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0)
        remember(errno);
}

std::optional<std::string> finishOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        remember(errno);
    errno = 0;
    if (std::fclose(stdout) != 0)
        remember(errno);
    if (firstWriteError == 0)
        return std::nullopt;
    return errorText(firstWriteError);
}

} // namespace bvlc::cli
