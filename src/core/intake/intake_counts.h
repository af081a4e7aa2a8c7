#pragma once

#include <cstddef>
#include <string>

namespace bvlc {

// What one intake did with the links it found, so that no link is skipped without a word.
struct TIntakeCounts {
    std::size_t Added = 0;
    std::size_t AlreadyListed = 0; // found, but the list (or the same text) held it already
    bool OutOfMemory = false;      // the rest of the text was not read; what was added stays

    TIntakeCounts& operator+=(const TIntakeCounts& other);
    friend bool operator==(const TIntakeCounts&, const TIntakeCounts&) = default;
};

// "3 links added, 1 already in the list" in English, or its German twin; UTF-8.
std::string IntakeCountsText(const TIntakeCounts& counts, bool german);

} // namespace bvlc
