#include "core/check/http/user_agent.h"
#include "core/check/probe/inet.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::RawServer;

constexpr auto Timeout = 3s;

std::string headerBlockOf(const std::string& request) {
    return request.substr(0, request.find("\r\n\r\n") + 2);
}

std::string bodyOf(const std::string& request) {
    return request.substr(request.find("\r\n\r\n") + 4);
}

class InetPostTest : public ::testing::Test {
protected:
    void SetUp() override { resetUserAgent(); }
    void TearDown() override { resetUserAgent(); }
    test::NetworkTestEnvironment m_environment;
};

TEST_F(InetPostTest, SendsTheBodyWithTheHeaderBlockInOrder) {
    setUserAgentInfo(1, 0, 1, "Brantevo Link Checker", "BvLC", "https://brantevo.example");
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    const std::string body = "[{\"a\":\"g\", \"p\": \"gr\xC3\xBC\xC3\x9F\"}]" + std::string(3000, ' ');

    EXPECT_EQ(inetPost(server.url("/cs"), body, Timeout), "hello");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("POST /cs HTTP/1.1\r\n")) << requests[0];
    const std::string block = headerBlockOf(requests[0]);
    const std::string expectedLines[] = {
        "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n",
        "User-Agent: " + getUserAgent() + "\r\n",
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n",
        "Accept-Language: en-us,en;q=0.5\r\n",
        "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n",
        "Keep-Alive: 300\r\n",
        "Connection: keep-alive\r\n",
    };
    std::size_t previous = 0;
    for (const auto& line : expectedLines) {
        const auto at = block.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\nin\n" << block;
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_EQ(block.find("Content-Type:"), std::string::npos) << block;
    EXPECT_EQ(block.find("Expect:"), std::string::npos) << block;
    EXPECT_EQ(bodyOf(requests[0]), body);
}

TEST_F(InetPostTest, FailuresGiveAnEmptyAnswer) {
    const std::string tooLarge =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(MaxPostAnswerSize + 1) +
        "\r\nConnection: close\r\n\r\n" + std::string(MaxPostAnswerSize + 1, 'a');
    const std::string cutOff = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly this";
    const std::string chunkedTooLarge = [] {
        std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        const std::string chunk(65536, 'c');
        for (std::size_t sent = 0; sent <= MaxPostAnswerSize; sent += chunk.size()) {
            reply += "10000\r\n" + chunk + "\r\n";
        }
        return reply + "0\r\n\r\n";
    }();
    for (const auto& reply : {tooLarge, cutOff, chunkedTooLarge}) {
        SCOPED_TRACE(reply.substr(0, 60));
        RawServer server(reply);
        EXPECT_EQ(inetPost(server.url("/cs"), "[]", Timeout), "");
    }
    EXPECT_EQ(inetPost("", "[]", Timeout), "");
}

TEST_F(InetPostTest, PostsOverVerifiedTls) {
    test::TestCertificate certificate;
    test::LoopbackServer server(certificate);
    server.server().Post("/cs", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("echo:" + request.body, "application/json");
    });
    server.start();
    m_environment.set("CURL_CA_BUNDLE", certificate.pemFile().string());
    EXPECT_EQ(inetPost(server.url("/cs"), "[-9]", Timeout), "echo:[-9]");

    test::TestCertificate stranger;
    m_environment.set("CURL_CA_BUNDLE", stranger.pemFile().string());
    EXPECT_EQ(inetPost(server.url("/cs"), "[-9]", Timeout), "");
}

} // namespace
} // namespace bvlc
