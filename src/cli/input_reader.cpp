#include "cli/input_reader.h"

#include <unistd.h>

namespace bvlc::cli {

LinkFileRead ReadInput(const std::string& name) {
    if (name == "-")
        return ReadLinkStream(STDIN_FILENO);
    return ReadLinkFile(name);
}

} // namespace bvlc::cli
