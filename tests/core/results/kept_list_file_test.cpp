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

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

std::vector<fs::path> setAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("links.bvlist.damaged-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KeptListFile : public testing::Test {
protected:
    test::TempEnvironment m_environment;
    fs::path m_folder = m_environment.dataHome();
    fs::path m_file = keptListPathIn(m_folder);
};

TEST_F(KeptListFile, RoundTripKeepsEveryField) {
    LinkItem flagged = test::resultRow("https://a.example/x", 200, FailureCause::None, 1);
    flagged.supported = true;
    LinkItem unsupported = test::resultRow("https://b.example/y", -3, FailureCause::TlsCertificate, -1);
    unsupported.unsupported = true;
    const std::vector<std::vector<LinkItem>> lists = {
        {},
        {flagged, unsupported},
        {test::resultRow(std::string("\0\xff\r\n,\"=x\x80", 10), INT32_MIN, FailureCause::Other, INT64_MAX),
         test::resultRow("", INT32_MAX, FailureCause::RateLimited, INT64_MIN)},
        {test::resultRow(std::string(70'000, 'l'), 404)},
        test::manyRows(100'000),
    };
    for (const auto& rows : lists) {
        SCOPED_TRACE(rows.size());
        ASSERT_TRUE(saveKeptList(m_file, rows).ok());
        const KeptListLoad load = loadKeptList(m_file);
        EXPECT_EQ(load.outcome, KeptListOutcome::Restored);
        EXPECT_FALSE(load.needsTelling());
        EXPECT_EQ(load.rows, rows);
    }
    EXPECT_EQ(folderNames(m_folder), std::vector<std::string>{"links.bvlist"});
}

TEST_F(KeptListFile, MissingFileIsAnEmptyListWithNothingToTell) {
    const KeptListLoad load = loadKeptList(m_file);
    EXPECT_EQ(load.outcome, KeptListOutcome::NoList);
    EXPECT_FALSE(load.needsTelling());
    EXPECT_TRUE(load.rows.empty());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

std::string withVersion(std::string bytes, std::uint8_t version) {
    bytes[8] = static_cast<char>(version);
    return bytes;
}

// Rewrites the closing checksum, so that only the rules behind it can catch a fault.
std::string resealed(std::string bytes) {
    bytes.resize(bytes.size() - 4);
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return bytes;
}

TEST_F(KeptListFile, UnusableFileIsSetAsideAndToldOnce) {
    const std::string good = encodeKeptList(test::manyRows(3));
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    struct Case {
        std::string name;
        std::string bytes;
        KeptListOutcome outcome;
    };
    std::vector<Case> cases = {
        {"zero length", "", KeptListOutcome::Damaged},
        {"flipped byte", flipped, KeptListOutcome::Damaged},
        {"wrong magic", "PK\x03\x04" + good.substr(4), KeptListOutcome::Damaged},
        {"text file", "https://example.com/a\nhttps://example.com/b\n", KeptListOutcome::Damaged},
        {"newer version", resealed(withVersion(good, KeptListFormatVersion + 1)),
         KeptListOutcome::NewerVersion},
        {"damaged version field", withVersion(good, KeptListFormatVersion + 1), KeptListOutcome::Damaged},
        {"checksum only", good.substr(good.size() - 4), KeptListOutcome::Damaged},
    };
    for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{12}, std::size_t{20},
                                  std::size_t{21}, good.size() / 2, good.size() - 4, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), KeptListOutcome::Damaged});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(m_file, c.bytes);
        const KeptListLoad first = loadKeptList(m_file);
        EXPECT_EQ(first.outcome, c.outcome) << first.detail;
        EXPECT_TRUE(first.needsTelling());
        EXPECT_TRUE(first.rows.empty());
        ASSERT_FALSE(first.setAsidePath.empty()) << first.detail;
        EXPECT_EQ(test::readWholeFile(first.setAsidePath), c.bytes);
        EXPECT_FALSE(fs::exists(m_file));

        const KeptListLoad second = loadKeptList(m_file);
        EXPECT_FALSE(second.needsTelling());
        fs::remove(first.setAsidePath);
    }
}

TEST_F(KeptListFile, SetAsideNeverReplacesAnEarlierOne) {
    const std::vector<std::string> damaged = {"first", "second", "third"};
    for (const std::string& bytes : damaged) {
        writeBytes(m_file, bytes);
        EXPECT_EQ(loadKeptList(m_file).outcome, KeptListOutcome::Damaged);
    }
    std::vector<std::string> kept;
    for (const fs::path& aside : setAsideFiles(m_folder))
        kept.push_back(test::readWholeFile(aside));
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
        {"folder", [&] { fs::create_directory(m_file); }, fs::file_type::directory},
        {"pipe", [&] { ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0); }, fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const KeptListLoad load = loadKeptList(m_file);
        EXPECT_EQ(load.outcome, KeptListOutcome::Unreadable);
        EXPECT_TRUE(load.needsTelling());
        EXPECT_EQ(fs::symlink_status(load.setAsidePath).type(), c.type);
        EXPECT_TRUE(saveKeptList(m_file, test::manyRows(2)).ok());
        EXPECT_EQ(loadKeptList(m_file).rows, test::manyRows(2));
        fs::remove(m_file);
    }
}

TEST_F(KeptListFile, ClearRemovesTheListAndToleratesNone) {
    ASSERT_TRUE(saveKeptList(m_file, test::manyRows(2)).ok());
    EXPECT_TRUE(clearKeptList(m_file).ok());
    EXPECT_EQ(loadKeptList(m_file).outcome, KeptListOutcome::NoList);
    EXPECT_TRUE(clearKeptList(m_file).ok());
}

TEST_F(KeptListFile, SaveIntoAPlaceThatCannotHoldFilesFailsWithTheReason) {
    const fs::path notAFolder = m_folder / "plain";
    writeBytes(notAFolder, "x");
    const FileWriteResult result = saveKeptList(keptListPathIn(notAFolder), test::manyRows(2));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("Not a directory"), std::string::npos) << result.error;
    EXPECT_EQ(test::readWholeFile(notAFolder), "x");
}

// Lowers the file size limit so that writes fail part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(KeptListFile, FailedSaveLeavesTheOldListAndNoTemporaryFile) {
    const auto old = test::manyRows(2);
    ASSERT_TRUE(saveKeptList(m_file, old).ok());
    FileWriteResult result;
    {
        FileSizeLimit limit(4096);
        result = saveKeptList(m_file, test::manyRows(1000));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("File too large"), std::string::npos) << result.error;
    EXPECT_EQ(loadKeptList(m_file).rows, old);
    EXPECT_EQ(folderNames(m_folder), std::vector<std::string>{"links.bvlist"});
}

TEST(KeptListCodec, ChecksummedButMalformedRowsAreRefused) {
    const std::string good = encodeKeptList({test::resultRow("https://a.example/", 200)});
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
    std::string versionZero = withVersion(good, 0);
    const Case cases[] = {
        {"unknown cause", unknownCause},      {"unknown flag", unknownFlag}, {"huge row count", hugeCount},
        {"bytes after the rows", extraBytes}, {"version zero", versionZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeKeptList(resealed(c.bytes)).fault, KeptListFault::BadLayout);
    }
    EXPECT_EQ(decodeKeptList(resealed(good)).fault, KeptListFault::None);
}

} // namespace
} // namespace bvlc
