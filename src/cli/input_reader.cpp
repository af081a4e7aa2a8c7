/*
 * Routes input by exact name, so "./-" still opens a file.
 */
#include "cli/input_reader.h"

#include <unistd.h>

namespace bvlc::cli {

LinkFileRead readInput(const std::string& name) {
    if (name == "-")
        return readLinkStream(STDIN_FILENO);
    return readLinkFile(name);
}

} // namespace bvlc::cli
