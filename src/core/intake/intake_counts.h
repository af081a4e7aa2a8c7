#pragma once

#include <cstddef>
#include <string>

namespace bvlc {

// What one intake did with the links it found, so that no link is skipped without a word.
struct IntakeCounts {
    std::size_t added = 0;
    std::size_t alreadyListed = 0; // found, but the list (or the same text) held it already
    bool outOfMemory = false;      // the rest of the text was not read; what was added stays

    IntakeCounts& operator+=(const IntakeCounts& other);
    friend bool operator==(const IntakeCounts&, const IntakeCounts&) = default;
};

// "3 links added, 1 already in the list" in English, or its German twin; UTF-8.
std::string intakeCountsText(const IntakeCounts& counts, bool german);

} // namespace bvlc
