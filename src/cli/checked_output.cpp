#include "cli/checked_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bvlc::cli {

namespace {

int firstWriteError = 0;

void Remember(int error) {
    if (firstWriteError == 0)
        firstWriteError = error != 0 ? error : EIO;
}

bool IsClosed(int descriptor) {
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void ReserveStandardStreams() {
    // open() takes the lowest free number, which is the one just found closed, as lower ones are open.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (IsClosed(descriptor))
            open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

void WriteOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        Remember(errno);
}

std::optional<std::string> FinishOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        Remember(errno);
    errno = 0;
    if (std::fclose(stdout) != 0)
        Remember(errno);
    if (firstWriteError == 0)
        return std::nullopt;
    return std::string(std::strerror(firstWriteError));
}

} // namespace bvlc::cli
