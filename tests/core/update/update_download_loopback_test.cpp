/*
 * Drives fetchUpdateInfo with the real downloader against a loopback HTTP server, then loads the
 * saved copy through AdsImageData. The first test follows a good file from the writer over HTTP to
 * disk and back into the reader; the second answers 404 and checks that the earlier copy survives.
 */
#include "core/update/ads_image_data.h"
#include "core/update/update_download.h"
#include "core/update/update_info_file.h"
#include "support/log_capture.h"
#include "support/network_isolation.h"
#include "support/served_file.h"

#include <gtest/gtest.h>

#include <atomic>

namespace bvlc {
namespace {

// The program's downloader against a loopback server that serves a file made by the writer.
TEST(UpdateDownloadLoopback, DownloadsSavesAndReadsTheServedFile) {
    test::NetworkTestEnvironment env;
    UpdateInfoPayload payload;
    payload.version = 0x02000000;
    payload.flags = 0x81;
    payload.section(UpdSection::Links) = {'A', '\n', 'B'};
    const auto file = buildUpdateInfoFile(payload, 42);

    test::LoopbackServer server;
    std::atomic<int> requests = 0;
    test::serveFile(server, "/LCupdates.cdb", file, requests);
    server.start();

    const auto localCopy = env.root() / "LCupdates.cdb";
    // A fixed clock puts both fetches on the same day, so the second must be answered from the
    // saved copy without a request.
    const DateTimeClock clock = [] { return 45658.5; };
    const auto source =
        fetchUpdateInfo(server.url("/LCupdates.cdb"), localCopy, clock, inetUpdateDownloader());
    const auto again =
        fetchUpdateInfo(server.url("/LCupdates.cdb"), localCopy, clock, inetUpdateDownloader());

    EXPECT_EQ(requests, 1);
    EXPECT_EQ(source.downloaded, file);
    EXPECT_TRUE(again.useLocalCopy);
    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFile(localCopy));
    EXPECT_EQ(reader.getUpdVersion(), 0x02000000u);
    // The links section is "A\nB": the first line is the German link, the second the English one.
    EXPECT_EQ(reader.getUpdateLink(false), "B");
}

TEST(UpdateDownloadLoopback, ServerErrorKeepsTheOldCopy) {
    test::NetworkTestEnvironment env;
    test::LogCapture log;
    test::LoopbackServer server;
    server.server().Get("/LCupdates.cdb", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("gone", "text/plain");
    });
    server.start();
    const auto localCopy = env.root() / "LCupdates.cdb";
    // There must be a copy for the failed download to keep; one byte is enough, because only its
    // presence counts here.
    ASSERT_TRUE(replaceFileAtomically(localCopy, ByteVector{7}).ok());
    const DateTimeClock clock = [] { return 45658.5; };
    const auto source =
        fetchUpdateInfo(server.url("/LCupdates.cdb"), localCopy, clock, inetUpdateDownloader());
    EXPECT_TRUE(source.downloaded.empty());
    EXPECT_TRUE(source.useLocalCopy);
    // The logged pair is the HTTP status, then the downloader's error code.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Download update info error 404/0"});
    AdsImageData reader;
    // The one-byte copy is kept but is no valid update file, so useLocalCopy does not promise that
    // loading succeeds.
    EXPECT_FALSE(reader.loadUpdFile(localCopy));
}

} // namespace
} // namespace bvlc
