#include "core/results/kept_list_codec.h"
#include "core/results/kept_list_file.h"
#include "results_rows.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("links.bvlist.damaged-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KeptListFile : public testing::Test {
protected:
    test::TempEnvironment environment;
    fs::path folder = environment.dataHome();
    fs::path file = KeptListPathIn(folder);
};

TEST_F(KeptListFile, RoundTripKeepsEveryField) {
    TLinkItem flagged = test::ResultRow("https://a.example/x", 200, TFailureCause::None, 1);
    flagged.Supported = true;
    TLinkItem unsupported = test::ResultRow("https://b.example/y", -3, TFailureCause::TlsCertificate, -1);
    unsupported.Unsupported = true;
    const std::vector<std::vector<TLinkItem>> lists = {
        {},
        {flagged, unsupported},
        {test::ResultRow(std::string("\0\xff\r\n,\"=x\x80", 10), INT32_MIN, TFailureCause::Other, INT64_MAX),
         test::ResultRow("", INT32_MAX, TFailureCause::RateLimited, INT64_MIN)},
        {test::ResultRow(std::string(70'000, 'l'), 404)},
        test::ManyRows(100'000),
    };
    for (const auto& rows : lists) {
        SCOPED_TRACE(rows.size());
        ASSERT_TRUE(SaveKeptList(file, rows).ok());
        const TKeptListLoad load = LoadKeptList(file);
        EXPECT_EQ(load.Outcome, TKeptListOutcome::Restored);
        EXPECT_FALSE(load.needsTelling());
        EXPECT_EQ(load.Rows, rows);
    }
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"links.bvlist"});
}

TEST_F(KeptListFile, MissingFileIsAnEmptyListWithNothingToTell) {
    const TKeptListLoad load = LoadKeptList(file);
    EXPECT_EQ(load.Outcome, TKeptListOutcome::NoList);
    EXPECT_FALSE(load.needsTelling());
    EXPECT_TRUE(load.Rows.empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

std::string WithVersion(std::string bytes, std::uint8_t version) {
    bytes[8] = static_cast<char>(version);
    return bytes;
}

// Rewrites the closing checksum, so that only the rules behind it can catch a fault.
std::string Resealed(std::string bytes) {
    bytes.resize(bytes.size() - 4);
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return bytes;
}

TEST_F(KeptListFile, UnusableFileIsSetAsideAndToldOnce) {
    const std::string good = EncodeKeptList(test::ManyRows(3));
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    struct Case {
        std::string name;
        std::string bytes;
        TKeptListOutcome outcome;
    };
    std::vector<Case> cases = {
        {"zero length", "", TKeptListOutcome::Damaged},
        {"flipped byte", flipped, TKeptListOutcome::Damaged},
        {"wrong magic", "PK\x03\x04" + good.substr(4), TKeptListOutcome::Damaged},
        {"text file", "https://example.com/a\nhttps://example.com/b\n", TKeptListOutcome::Damaged},
        {"newer version", Resealed(WithVersion(good, KeptListFormatVersion + 1)),
         TKeptListOutcome::NewerVersion},
        {"damaged version field", WithVersion(good, KeptListFormatVersion + 1), TKeptListOutcome::Damaged},
        {"checksum only", good.substr(good.size() - 4), TKeptListOutcome::Damaged},
    };
    for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{12}, std::size_t{20},
                                  std::size_t{21}, good.size() / 2, good.size() - 4, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), TKeptListOutcome::Damaged});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.bytes);
        const TKeptListLoad first = LoadKeptList(file);
        EXPECT_EQ(first.Outcome, c.outcome) << first.Detail;
        EXPECT_TRUE(first.needsTelling());
        EXPECT_TRUE(first.Rows.empty());
        ASSERT_FALSE(first.SetAsidePath.empty()) << first.Detail;
        EXPECT_EQ(test::ReadWholeFile(first.SetAsidePath), c.bytes);
        EXPECT_FALSE(fs::exists(file));

        const TKeptListLoad second = LoadKeptList(file);
        EXPECT_FALSE(second.needsTelling());
        fs::remove(first.SetAsidePath);
    }
}

TEST_F(KeptListFile, SetAsideNeverReplacesAnEarlierOne) {
    const std::vector<std::string> damaged = {"first", "second", "third"};
    for (const std::string& bytes : damaged) {
        WriteBytes(file, bytes);
        EXPECT_EQ(LoadKeptList(file).Outcome, TKeptListOutcome::Damaged);
    }
    std::vector<std::string> kept;
    for (const fs::path& aside : SetAsideFiles(folder))
        kept.push_back(test::ReadWholeFile(aside));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(KeptListFile, SomethingElseInPlaceOfTheFileIsSetAsideWithoutHanging) {
    struct Case {
        std::string name;
        std::function<void()> make;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(file); }, fs::file_type::directory},
        {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const TKeptListLoad load = LoadKeptList(file);
        EXPECT_EQ(load.Outcome, TKeptListOutcome::Unreadable);
        EXPECT_TRUE(load.needsTelling());
        EXPECT_EQ(fs::symlink_status(load.SetAsidePath).type(), c.type);
        EXPECT_TRUE(SaveKeptList(file, test::ManyRows(2)).ok());
        EXPECT_EQ(LoadKeptList(file).Rows, test::ManyRows(2));
        fs::remove(file);
    }
}

TEST_F(KeptListFile, ClearRemovesTheListAndToleratesNone) {
    ASSERT_TRUE(SaveKeptList(file, test::ManyRows(2)).ok());
    EXPECT_TRUE(ClearKeptList(file).ok());
    EXPECT_EQ(LoadKeptList(file).Outcome, TKeptListOutcome::NoList);
    EXPECT_TRUE(ClearKeptList(file).ok());
}

TEST_F(KeptListFile, SaveIntoAPlaceThatCannotHoldFilesFailsWithTheReason) {
    const fs::path notAFolder = folder / "plain";
    WriteBytes(notAFolder, "x");
    const TFileWriteResult result = SaveKeptList(KeptListPathIn(notAFolder), test::ManyRows(2));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.Error.find("Not a directory"), std::string::npos) << result.Error;
    EXPECT_EQ(test::ReadWholeFile(notAFolder), "x");
}

// Lowers the file size limit so that writes fail part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(KeptListFile, FailedSaveLeavesTheOldListAndNoTemporaryFile) {
    const auto old = test::ManyRows(2);
    ASSERT_TRUE(SaveKeptList(file, old).ok());
    TFileWriteResult result;
    {
        FileSizeLimit limit(4096);
        result = SaveKeptList(file, test::ManyRows(1000));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.Error.find("File too large"), std::string::npos) << result.Error;
    EXPECT_EQ(LoadKeptList(file).Rows, old);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"links.bvlist"});
}

TEST(KeptListCodec, ChecksummedButMalformedRowsAreRefused) {
    const std::string good = EncodeKeptList({test::ResultRow("https://a.example/", 200)});
    const std::size_t causeAt = good.size() - 5;
    const std::size_t flagsAt = good.size() - 6;
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::string unknownCause = good;
    unknownCause[causeAt] = static_cast<char>(200);
    std::string unknownFlag = good;
    unknownFlag[flagsAt] = 4;
    std::string hugeCount = good;
    hugeCount[19] = static_cast<char>(0x7F);
    std::string extraBytes = good.substr(0, good.size() - 4) + "extra" + good.substr(good.size() - 4);
    std::string versionZero = WithVersion(good, 0);
    const Case cases[] = {
        {"unknown cause", unknownCause},      {"unknown flag", unknownFlag}, {"huge row count", hugeCount},
        {"bytes after the rows", extraBytes}, {"version zero", versionZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeKeptList(Resealed(c.bytes)).Fault, TKeptListFault::BadLayout);
    }
    EXPECT_EQ(DecodeKeptList(Resealed(good)).Fault, TKeptListFault::None);
}

} // namespace
} // namespace bvlc
