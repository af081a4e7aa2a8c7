/*
 * Checks the once-a-day rule of fetchUpdateInfo, with a fake downloader and a clock the test can
 * move. A completed download returns its bytes, replaces the local copy and records the time in
 * the registry; a failed one is logged and leaves both the copy and the record alone, so the next
 * start tries again. Further tests cover unwritable or empty target paths, leftover temporary
 * files and the choice of the download address.
 */
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/update/update_download.h"
#include "core/update/update_url.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace bvlc {
namespace {

// A whole number is midnight; the fraction added to it is the time of day, so Day + 0.25 is 06:00.
constexpr double Day = 45658.0;

ByteVector readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A downloader that counts its calls and answers as told.
struct FakeDownloader {
    int calls = 0;
    std::int32_t status = 0;
    std::uint32_t errorCode = 0;
    ByteVector body;
    bool throws = false;

    UpdateDownloader get() {
        // The callable keeps a pointer to this object, so a test can change status, body or throws
        // between fetches, and the object must outlive the callable.
        return [this](const std::string&, std::stop_token) {
            // Counted before the throw, so a failing call is counted too.
            ++calls;
            if (throws) {
                throw std::runtime_error("connection reset");
            }
            return UpdateDownloadResult{body, status, errorCode};
        };
    }
};

class UpdateDownloadTest : public ::testing::Test {
protected:
    // Members are initialised in order of declaration: localCopy needs env, so env has to come
    // first.
    test::TempEnvironment env;
    std::filesystem::path localCopy = env.root() / "LCupdates.cdb";
    double now = Day + 0.25;
    // Reads now at the time of the call, so changing now moves the clock for later fetches.
    DateTimeClock clock = [this] { return now; };
    FakeDownloader server;
    test::LogCapture log;
};

TEST_F(UpdateDownloadTest, TwoStartsOnOneDayDownloadOnce) {
    server.body = {1, 2, 3};
    auto first = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_EQ(first.downloaded, server.body);
    EXPECT_EQ(readAll(localCopy), server.body);
    EXPECT_DOUBLE_EQ(regReadFloat(reg::LastKey, "UpdateCheck"), now);

    now += 0.5; // same calendar day, later
    auto second = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_EQ(server.calls, 1);
    EXPECT_TRUE(second.downloaded.empty());
    EXPECT_TRUE(second.useLocalCopy);

    // Only 0.26 days after the second start (45658.75 to 45659.01), yet a download is due: the
    // calendar day decides, not 24 elapsed hours.
    now = Day + 1.01; // next day
    server.body = {4, 5};
    auto third = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_EQ(server.calls, 2);
    EXPECT_EQ(third.downloaded, server.body);
    EXPECT_EQ(readAll(localCopy), server.body);
}

TEST_F(UpdateDownloadTest, FailedDownloadIsLoggedAndRetriedNextStart) {
    server.status = -3;
    server.errorCode = 7;
    const ByteVector old = {9, 9};
    // The same two bytes as old, so an overwritten or truncated copy would show.
    std::ofstream(localCopy, std::ios::binary) << "\x09\x09";
    auto result = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_TRUE(result.downloaded.empty());
    EXPECT_TRUE(result.useLocalCopy);
    EXPECT_EQ(readAll(localCopy), old);
    // No check time may be stored after a failure; otherwise the retry below would be skipped as
    // already done today.
    EXPECT_FALSE(regValueExists(reg::LastKey, "UpdateCheck"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Download update info error -3/7"});

    now += 0.1; // the same day: tried again, since nothing was recorded
    server.status = 0;
    server.body = {1};
    EXPECT_EQ(fetchUpdateInfo("u", localCopy, clock, server.get()).downloaded, server.body);
    EXPECT_EQ(server.calls, 2);
}

TEST_F(UpdateDownloadTest, ExceptionAndEmptyBodyLeaveNothingToLoad) {
    server.throws = true;
    // The exception must not leave fetchUpdateInfo; its message becomes the log line.
    auto thrown = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_TRUE(thrown.downloaded.empty());
    EXPECT_FALSE(thrown.useLocalCopy); // no local copy either
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error|connection reset"});

    server.throws = false; // complete but empty: counts as checked, nothing saved
    auto empty = fetchUpdateInfo("u", localCopy, clock, server.get());
    EXPECT_TRUE(empty.downloaded.empty());
    EXPECT_FALSE(std::filesystem::exists(localCopy));
    EXPECT_DOUBLE_EQ(regReadFloat(reg::LastKey, "UpdateCheck"), now);
}

TEST_F(UpdateDownloadTest, UnsavableCopyIsLoggedButTheBytesAreStillUsed) {
    // The parent folder does not exist and is not created, so saving fails while the download
    // itself succeeds.
    const auto missingFolder = env.root() / "no-such-folder" / "LCupdates.cdb";
    server.body = {1, 2};
    auto result = fetchUpdateInfo("u", missingFolder, clock, server.get());
    EXPECT_EQ(result.downloaded, server.body);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("error|")) << log.lines()[0];
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST_F(UpdateDownloadTest, WithoutADataFolderNothingLandsInTheCurrentDirectory) {
    const auto workingFolder = env.root() / "cwd";
    std::filesystem::create_directories(workingFolder);
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before env goes away.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder);
    server.body = {1, 2};
    auto fresh = fetchUpdateInfo("u", std::filesystem::path(), clock, server.get());
    // Moves to the next day, so that the downloader is asked again and returns the empty body.
    now += 1.0;
    server.body.clear();
    auto none = fetchUpdateInfo("u", std::filesystem::path(), clock, server.get());
    std::filesystem::current_path(previous);
    EXPECT_EQ(fresh.downloaded, (ByteVector{1, 2})) << "the fresh body is still used";
    EXPECT_FALSE(none.useLocalCopy);
    EXPECT_TRUE(std::filesystem::is_empty(workingFolder));
    // An empty path means there is nowhere to save, which is not treated as an error.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UpdateDownloadTest, ReplacementLeavesNoTemporaryFiles) {
    ASSERT_TRUE(replaceFileAtomically(localCopy, ByteVector{1, 2, 3}).ok());
    ASSERT_TRUE(replaceFileAtomically(localCopy, ByteVector{4}).ok());
    EXPECT_EQ(readAll(localCopy), ByteVector{4});
    // Replacement goes through a temporary file with ".tmp-" in its name; none may remain beside
    // the target.
    for (const auto& entry : std::filesystem::directory_iterator(env.root())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST(UpdateUrl, MakerHostUnlessOverridden) {
    test::TempEnvironment env;
    env.set("BVLC_UPDATE_URL", std::nullopt);
    EXPECT_EQ(getUpdateInfoUrl(),
              std::string("https://") + MakerWebHost + "/downloads/applications/version/LCupdates.cdb");
    // The variable replaces the entire address, not just the host.
    env.set("BVLC_UPDATE_URL", "http://127.0.0.1:1/x.cdb");
    EXPECT_EQ(getUpdateInfoUrl(), "http://127.0.0.1:1/x.cdb");
}

} // namespace
} // namespace bvlc
