#include "core/package/archive_part.h"

#include <gtest/gtest.h>

#include <ostream>

namespace bvlc {
namespace {} // namespace

void PrintTo(const ArchivePart& part, std::ostream* out) {
    *out << "{style " << static_cast<int>(part.style) << ", " << part.package << ", part " << part.number
         << (part.needsNumberedPart ? ", bare" : "") << (part.closesSplit ? ", closes" : "") << "}";
}

namespace {

struct PartCase {
    const char* fileName;
    std::optional<ArchivePart> expected;
};

TEST(ArchivePart, ReadsThePartFromEachWayOfSplitting) {
    const PartCase cases[] = {
        {"movie.part1.rar", ArchivePart{SplitStyle::RarParts, "movie.rar", 1}},
        {"Movie.Part07.RAR", ArchivePart{SplitStyle::RarParts, "Movie.RAR", 7}},
        {"my.movie.2020.part12.rar", ArchivePart{SplitStyle::RarParts, "my.movie.2020.rar", 12}},
        {"movie.rar", ArchivePart{SplitStyle::RarVolumes, "movie.rar", 1, true, false}},
        {"movie.r00", ArchivePart{SplitStyle::RarVolumes, "movie.rar", 2}},
        {"movie.R15", ArchivePart{SplitStyle::RarVolumes, "movie.rar", 17}},
        {"backup.7z.001", ArchivePart{SplitStyle::Numbered, "backup.7z", 1}},
        {"backup.zip.012", ArchivePart{SplitStyle::Numbered, "backup.zip", 12}},
        {"film.avi.003", ArchivePart{SplitStyle::Numbered, "film.avi", 3}},
        {"data.000", ArchivePart{SplitStyle::Numbered, "data", 0}},
        {"docs.z01", ArchivePart{SplitStyle::ZipSplit, "docs.zip", 1}},
        {"docs.Z09", ArchivePart{SplitStyle::ZipSplit, "docs.zip", 9}},
        {"docs.zip", ArchivePart{SplitStyle::ZipSplit, "docs.zip", 0, true, true}},
        // A part label that is no number leaves a bare name.rar.
        {"movie.part0.rar", ArchivePart{SplitStyle::RarVolumes, "movie.part0.rar", 1, true, false}},
        {"movie.partx.rar", ArchivePart{SplitStyle::RarVolumes, "movie.partx.rar", 1, true, false}},
        {"movie.part12345.rar", ArchivePart{SplitStyle::RarVolumes, "movie.part12345.rar", 1, true, false}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(archivePartOfName(c.fileName), c.expected);
    }
}

TEST(ArchivePart, NamesThatAreNoPartsGiveNothing) {
    for (const char* name : {"", ".rar", ".001", "movie.mkv", "song.mp3", "notes.txt.01", "report.2024",
                             "docs.z00", "docs.zx1", "a.b12", "archive.rar.html", "x.r0"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(archivePartOfName(name), std::nullopt);
    }
}

} // namespace
} // namespace bvlc
