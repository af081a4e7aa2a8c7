#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// How an archive was split; each way numbers its parts differently, and parts of different ways
// never belong to one package even when their names agree.
enum class SplitStyle {
    RarParts,   // name.part1.rar, name.part02.rar, …
    RarVolumes, // name.rar, then name.r00, name.r01, …
    ZipSplit,   // name.z01, name.z02, … and name.zip last
    Numbered,   // name.001, name.002, … (name.7z.001, name.zip.001, a joined file.avi.001)
};

// What a file name says about its place in a split archive.
struct ArchivePart {
    SplitStyle style = SplitStyle::Numbered;
    std::string package;      // the whole's name as written: "movie.rar", "backup.7z", "film.avi"
    std::uint32_t number = 0; // 1 for the first part; unset (0) for a ZipSplit's name.zip
    // A bare name.rar or name.zip stands alone unless numbered parts of the same package are seen.
    bool needsNumberedPart = false;
    // name.zip of a ZipSplit: the part after the highest name.zNN.
    bool closesSplit = false;

    friend bool operator==(const ArchivePart&, const ArchivePart&) = default;
};

// The part a file name names, matched without regard to letter case; nothing for a name that is
// no part of a split archive.
std::optional<ArchivePart> archivePartOfName(std::string_view fileName);

} // namespace bvlc
