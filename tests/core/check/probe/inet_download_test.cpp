#include "core/check/http/user_agent.h"
#include "core/check/probe/inet.h"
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

constexpr auto Timeout = 5s;

struct Downloaded {
    std::vector<std::uint8_t> bytes;
    std::int32_t status = 12345;
    FailureCause error = FailureCause::Other;
};

Downloaded download(const std::string& url) {
    RequestOptions options;
    options.timeout = Timeout;
    Download download = inetDownload(url, options);
    return Downloaded{std::move(download.bytes), download.status, download.cause};
}

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(i * 31 % 251);
    }
    return text;
}

class InetDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.server().Get("/update.cdb",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  m_seenAgent = request.get_header_value("User-Agent");
                                  response.set_content(pattern(300'000), "application/octet-stream");
                              });
        m_server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/update.cdb", 301);
        });
        m_server.server().Get("/too-large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(MaxDownloadSize + 1, 'L'), "application/octet-stream");
        });
        m_server.server().Get("/too-large-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](size_t offset, httplib::DataSink& sink) {
                                                      if (offset > MaxDownloadSize) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      const std::string chunk(1 << 20, 'C');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        m_server.start();
    }
    void TearDown() override { resetUserAgent(); }

    test::NetworkTestEnvironment m_environment;
    test::LoopbackServer m_server;
    std::string m_seenAgent;
};

TEST_F(InetDownloadTest, CompleteBodyGivesStatusZeroAndTheBytes) {
    setUserAgentInfo(1, 0, 0, "Brantevo Link Checker", "BvLC", "https://brantevo.example");
    for (const char* path : {"/update.cdb", "/moved"}) {
        SCOPED_TRACE(path);
        const auto result = download(m_server.url(path));
        EXPECT_EQ(result.status, link_status::Downloaded);
        EXPECT_EQ(result.error, FailureCause::None);
        const std::string expected = pattern(300'000);
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), expected);
        EXPECT_EQ(m_seenAgent, "Brantevo Link Checker");
    }
}

TEST_F(InetDownloadTest, OtherStatusesAreReportedWithoutABody) {
    const auto result = download(m_server.url("/nothing-here"));
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.error, FailureCause::None);
    EXPECT_TRUE(result.bytes.empty());
}

TEST_F(InetDownloadTest, BodyOverTheCapIsAFailedRead) {
    for (const char* path : {"/too-large", "/too-large-chunked"}) {
        SCOPED_TRACE(path);
        const auto result = download(m_server.url(path));
        EXPECT_EQ(result.status, link_status::ReadFailed);
        EXPECT_EQ(result.error, FailureCause::BadAnswer);
        EXPECT_LE(result.bytes.size(), MaxDownloadSize);
    }
}

TEST(InetDownloadRawTest, CutOffBodyIsAFailedRead) {
    test::NetworkTestEnvironment environment;
    test::RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nfirst part");
    const auto result = download(server.url("/update.cdb"));
    EXPECT_EQ(result.status, link_status::ReadFailed);
    EXPECT_EQ(result.error, FailureCause::ConnectionClosed);
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), "first part");
}

TEST(InetDownloadRawTest, NoUsableHostAndRefusedConnection) {
    test::NetworkTestEnvironment environment;
    auto result = download("http://");
    EXPECT_EQ(result.status, link_status::NoUsableHost);
    int closedPort = 0;
    {
        test::RawServer gone("");
        closedPort = gone.port();
    }
    result = download("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    EXPECT_EQ(result.status, link_status::NoResponse);
    EXPECT_EQ(result.error, FailureCause::ConnectionRefused);
}

// The time-out is far beyond the test's own: only the stop request can end the download in time.
TEST(InetDownloadRawTest, AStopRequestEndsAHangingDownloadAtOnce) {
    test::NetworkTestEnvironment environment;
    test::KeepAliveServer server([](const std::string&) {
        return test::KeepAliveServer::Answer{{}, {}, true};
    });
    std::stop_source stop;
    Download download;
    std::thread downloading([&] {
        RequestOptions options;
        options.timeout = 600s;
        options.stop = stop.get_token();
        download = inetDownload(server.url("/update.cdb"), options);
    });
    while (server.requests().empty())
        std::this_thread::sleep_for(5ms);
    stop.request_stop();
    downloading.join();
    EXPECT_EQ(download.status, link_status::NoResponse);
    EXPECT_TRUE(download.bytes.empty());
    while (server.closedByClient() == 0)
        std::this_thread::sleep_for(5ms);
}

} // namespace
} // namespace bvlc
