#include "core/check/inet.h"
#include "core/check/user_agent.h"
#include "support/keep_alive_server.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

namespace bvlc {
namespace {

constexpr auto kTimeout = 5s;

struct Downloaded {
    std::vector<std::uint8_t> bytes;
    std::int32_t status = 12345;
    TFailureCause error = TFailureCause::Other;
};

Downloaded Download(const std::string& url) {
    RequestOptions options;
    options.timeout = kTimeout;
    TDownload download = InetDownload(url, options);
    return Downloaded{std::move(download.Bytes), download.Status, download.Cause};
}

std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(i * 31 % 251);
    }
    return text;
}

class InetDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().Get("/update.cdb",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                seenAgent = request.get_header_value("User-Agent");
                                response.set_content(Pattern(300'000), "application/octet-stream");
                            });
        server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/update.cdb", 301);
        });
        server.server().Get("/too-large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kMaxDownloadSize + 1, 'L'), "application/octet-stream");
        });
        server.server().Get("/too-large-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](size_t offset, httplib::DataSink& sink) {
                                                      if (offset > kMaxDownloadSize) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      const std::string chunk(1 << 20, 'C');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        server.start();
    }
    void TearDown() override { ResetUserAgent(); }

    test::NetworkTestEnvironment environment;
    test::LoopbackServer server;
    std::string seenAgent;
};

TEST_F(InetDownloadTest, CompleteBodyGivesStatusZeroAndTheBytes) {
    SetUserAgentInfo(1, 0, 0, "Brantevo Link Checker", "BvLC", "https://brantevo.example");
    for (const char* path : {"/update.cdb", "/moved"}) {
        SCOPED_TRACE(path);
        const auto result = Download(server.url(path));
        EXPECT_EQ(result.status, link_status::Downloaded);
        EXPECT_EQ(result.error, TFailureCause::None);
        const std::string expected = Pattern(300'000);
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), expected);
        EXPECT_EQ(seenAgent, "Brantevo Link Checker");
    }
}

TEST_F(InetDownloadTest, OtherStatusesAreReportedWithoutABody) {
    const auto result = Download(server.url("/nothing-here"));
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.error, TFailureCause::None);
    EXPECT_TRUE(result.bytes.empty());
}

TEST_F(InetDownloadTest, BodyOverTheCapIsAFailedRead) {
    for (const char* path : {"/too-large", "/too-large-chunked"}) {
        SCOPED_TRACE(path);
        const auto result = Download(server.url(path));
        EXPECT_EQ(result.status, link_status::ReadFailed);
        EXPECT_EQ(result.error, TFailureCause::BadAnswer);
        EXPECT_LE(result.bytes.size(), kMaxDownloadSize);
    }
}

TEST(InetDownloadRawTest, CutOffBodyIsAFailedRead) {
    test::NetworkTestEnvironment environment;
    test::RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nfirst part");
    const auto result = Download(server.url("/update.cdb"));
    EXPECT_EQ(result.status, link_status::ReadFailed);
    EXPECT_EQ(result.error, TFailureCause::ConnectionClosed);
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), "first part");
}

TEST(InetDownloadRawTest, NoUsableHostAndRefusedConnection) {
    test::NetworkTestEnvironment environment;
    auto result = Download("http://");
    EXPECT_EQ(result.status, link_status::NoUsableHost);
    int closedPort = 0;
    {
        test::RawServer gone("");
        closedPort = gone.port();
    }
    result = Download("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    EXPECT_EQ(result.status, link_status::NoResponse);
    EXPECT_EQ(result.error, TFailureCause::ConnectionRefused);
}

// The time-out is far beyond the test's own: only the stop request can end the download in time.
TEST(InetDownloadRawTest, AStopRequestEndsAHangingDownloadAtOnce) {
    test::NetworkTestEnvironment environment;
    test::KeepAliveServer server([](const std::string&) {
        return test::KeepAliveServer::Answer{{}, {}, true};
    });
    std::stop_source stop;
    TDownload download;
    std::thread downloading([&] {
        RequestOptions options;
        options.timeout = 600s;
        options.stop = stop.get_token();
        download = InetDownload(server.url("/update.cdb"), options);
    });
    while (server.requests().empty())
        std::this_thread::sleep_for(5ms);
    stop.request_stop();
    downloading.join();
    EXPECT_EQ(download.Status, link_status::NoResponse);
    EXPECT_TRUE(download.Bytes.empty());
    while (server.closedByClient() == 0)
        std::this_thread::sleep_for(5ms);
}

} // namespace
} // namespace bvlc
