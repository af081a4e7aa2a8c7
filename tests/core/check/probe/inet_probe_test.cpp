#include "core/check/hosters/content_disposition.h"
#include "core/check/hosters/file_facts.h"
#include "core/check/http/user_agent.h"
#include "core/check/probe/inet.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"
#include "support/unused_port.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::LoopbackServer;
using test::RawServer;

struct ProbeOutcome {
    std::string headers;
    std::int32_t status = 12345;
    FailureCause error = FailureCause::Other;
    std::int64_t size = 12345;
};

ProbeOutcome probe(std::string_view link, bool useHead = true, const RequestOptions& options = {}) {
    ProbeResult result = inetProbe(link, options, useHead);
    return ProbeOutcome{std::move(result.header), result.status, result.cause, result.fileSize};
}

RequestOptions shortTimeout() {
    RequestOptions options;
    options.timeout = 2s;
    return options;
}

std::string requestLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

class InetProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUserAgent();
        m_server.server().Get("/file.zip", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Test", "yes");
            response.set_content(std::string(1234, 'x'), "application/zip");
        });
        m_server.server().Get(R"(/status/(\d+))",
                              [](const httplib::Request& request, httplib::Response& response) {
                                  response.status = std::stoi(request.matches[1]);
                                  response.set_content("body", "text/plain");
                              });
        m_server.server().Get(R"(/hop/(\d+))",
                              [](const httplib::Request& request, httplib::Response& response) {
                                  const int hop = std::stoi(request.matches[1]);
                                  if (hop == 0) {
                                      response.set_header("X-Final", "reached");
                                      response.set_content("end", "text/plain");
                                      return;
                                  }
                                  response.set_redirect("/hop/" + std::to_string(hop - 1), 302);
                                  response.set_header("X-Hop", std::to_string(hop));
                              });
        m_server.server().Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop", 302);
        });
        m_server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd", 302);
        });
        m_server.server().Get("/huge-headers", [](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 40; ++i) {
                response.set_header("X-Filler-" + std::to_string(i), std::string(1000, 'f'));
            }
            response.set_content("x", "text/plain");
        });
        m_server.server().Get("/long-name", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Disposition",
                                "attachment; filename=\"" + std::string(100 * 1000, 'n') + ".zip\"");
            response.set_content("x", "application/zip");
        });
        m_server.start();
    }

    test::NetworkTestEnvironment m_environment;
    LoopbackServer m_server;
};

TEST_F(InetProbeTest, StatusOfTheAnswerAndHeaderTextOnlyFor200) {
    struct Case {
        std::string path;
        std::int32_t status;
    };
    for (const Case& c : {Case{"/status/204", 204}, Case{"/status/404", 404}, Case{"/status/500", 500},
                          Case{"/status/503", 503}, Case{"/missing", 404}}) {
        SCOPED_TRACE(c.path);
        const auto outcome = probe(m_server.url(c.path));
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, FailureCause::None);
        EXPECT_EQ(outcome.size, 0);
        EXPECT_EQ(outcome.headers, "");
    }
}

TEST_F(InetProbeTest, OkAnswerGivesSizeAndRawHeaderText) {
    const auto outcome = probe(m_server.url("/file.zip"));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.error, FailureCause::None);
    EXPECT_EQ(outcome.size, 1234);
    EXPECT_TRUE(outcome.headers.starts_with("HTTP/1.1 200 OK\r\n")) << outcome.headers;
    EXPECT_NE(outcome.headers.find("\r\nX-Test: yes\r\n"), std::string::npos) << outcome.headers;
    EXPECT_NE(outcome.headers.find("\r\nContent-Length: 1234\r\n"), std::string::npos) << outcome.headers;
    EXPECT_TRUE(outcome.headers.ends_with("\r\n"));
    EXPECT_FALSE(outcome.headers.ends_with("\r\n\r\n"));
}

TEST_F(InetProbeTest, RedirectChainEndsWithTheFinalAnswersHeaders) {
    const auto outcome = probe(m_server.url("/hop/10"));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_NE(outcome.headers.find("X-Final: reached\r\n"), std::string::npos) << outcome.headers;
    EXPECT_EQ(outcome.headers.find("X-Hop"), std::string::npos) << outcome.headers;
    EXPECT_EQ(outcome.headers.find("HTTP/1.1 302"), std::string::npos) << outcome.headers;
}

TEST_F(InetProbeTest, RedirectsEndOnTheRedirectsStatusWhenNotFollowed) {
    struct Case {
        std::string path;
        FailureCause error;
    };
    for (const Case& c :
         {Case{"/hop/11", FailureCause::TooManyRedirects}, Case{"/loop", FailureCause::TooManyRedirects},
          Case{"/to-file", FailureCause::Other}}) {
        SCOPED_TRACE(c.path);
        const auto outcome = probe(m_server.url(c.path));
        EXPECT_EQ(outcome.status, 302);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.headers, "");
    }
}

TEST_F(InetProbeTest, HeaderBlockOverTheLimitGivesEmptyText) {
    const auto outcome = probe(m_server.url("/huge-headers"));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.size, 1);
    EXPECT_EQ(outcome.headers, "");
}

TEST_F(InetProbeTest, OneOverlongHeaderLineIsCutNotTheWholeBlockDropped) {
    const auto outcome = probe(m_server.url("/long-name"));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_NE(outcome.headers.find("\r\nContent-Length: 1\r\n"), std::string::npos);
    const FileFacts facts = fileFactsOf(m_server.url("/long-name"), outcome.headers, outcome.size);
    EXPECT_EQ(facts.name, std::string(MaxFileNameBytes, 'n'));
}

TEST_F(InetProbeTest, RefusedConnectionLeavesNoResponseWithItsCause) {
    const auto outcome = probe("http://127.0.0.1:" + std::to_string(test::unusedPort()) + "/x");
    EXPECT_EQ(outcome.status, link_status::NoResponse);
    EXPECT_EQ(outcome.error, FailureCause::ConnectionRefused);
    EXPECT_EQ(outcome.headers, "");
}

TEST_F(InetProbeTest, LinksWithoutUsableHostGiveNoUsableHost) {
    for (const char* link : {"", "http://", "http://:80/x", "not a link at all"}) {
        SCOPED_TRACE(link);
        const auto outcome = probe(link);
        EXPECT_EQ(outcome.status, link_status::NoUsableHost);
        EXPECT_EQ(outcome.error, FailureCause::InvalidLink);
    }
}

TEST_F(InetProbeTest, OnlyHttpAndHttpsAreRequested) {
    const auto outcome = probe("ftp://127.0.0.1:" + std::to_string(m_server.port()) + "/file.zip");
    EXPECT_EQ(outcome.status, link_status::NoResponse);
    EXPECT_EQ(outcome.error, FailureCause::InvalidLink);
}

TEST(InetProbeRawTest, ServerThatNeverAnswersEndsAtTheTimeout) {
    test::NetworkTestEnvironment environment;
    RawServer silent("", true);
    RequestOptions options;
    options.timeout = 300ms;
    const auto outcome = probe(silent.url("/x"), true, options);
    EXPECT_EQ(outcome.status, link_status::NoResponse);
    EXPECT_EQ(outcome.error, FailureCause::TimedOut);
}

TEST(InetProbeRawTest, AnswerWithoutReadableStatusGivesStatusUnreadable) {
    test::NetworkTestEnvironment environment;
    for (const char* reply : {"HTTP/1.1 abc Broken\r\n\r\n", "garbage that is no HTTP at all\r\n\r\n"}) {
        SCOPED_TRACE(reply);
        RawServer broken(reply);
        const auto outcome = probe(broken.url("/x"), true, shortTimeout());
        EXPECT_EQ(outcome.status, link_status::StatusUnreadable);
        EXPECT_EQ(outcome.error, FailureCause::BadAnswer);
    }
}

TEST(InetProbeRawTest, ContentLengthIsOptionalAnd64Bit) {
    test::NetworkTestEnvironment environment;
    struct Case {
        std::string lengthHeader;
        std::int64_t size;
    };
    for (const Case& c : {Case{"", 0}, Case{"Content-Length: 5000000000\r\n", 5'000'000'000}}) {
        SCOPED_TRACE(c.lengthHeader);
        RawServer server("HTTP/1.1 200 OK\r\nConnection: close\r\n" + c.lengthHeader + "\r\n");
        const auto outcome = probe(server.url("/big.iso"), true, shortTimeout());
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.size, c.size);
        EXPECT_EQ(outcome.headers, "HTTP/1.1 200 OK\r\nConnection: close\r\n" + c.lengthHeader);
    }
}

TEST(InetProbeRawTest, RequestCarriesPathAndQueryButNoFragment) {
    test::NetworkTestEnvironment environment;
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    probe(base + "/dir/file.zip?x=1&y=two#fragment", true, shortTimeout());
    probe(base, true, shortTimeout());
    probe("127.0.0.1:" + std::to_string(server.port()) + "\\dir\\a.bin?q=\\", true, shortTimeout());
    probe(base + "/get", false, shortTimeout());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requestLine(requests[0]), "HEAD /dir/file.zip?x=1&y=two HTTP/1.1");
    EXPECT_EQ(requestLine(requests[1]), "HEAD / HTTP/1.1");
    EXPECT_EQ(requestLine(requests[2]), "HEAD /dir/a.bin?q=\\ HTTP/1.1");
    EXPECT_EQ(requestLine(requests[3]), "GET /get HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Brantevo Link Checker\r\n"), std::string::npos)
        << requests[0];
}

TEST(InetProbeRawTest, RefusedHeadIsAskedAgainWithGetWithoutReadingTheBody) {
    test::NetworkTestEnvironment environment;
    for (const char* refusal : {"405 Method Not Allowed", "501 Not Implemented"}) {
        SCOPED_TRACE(refusal);
        // The GET answer promises a body that never comes: reading it would run into the time-out.
        RawServer server([refusal](const std::string& request) {
            if (request.starts_with("HEAD ")) {
                return RawServer::Behaviour{std::string("HTTP/1.1 ") + refusal +
                                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                                            false};
            }
            return RawServer::Behaviour{"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\npartial", true};
        });
        const auto outcome = probe(server.url("/x"), true, shortTimeout());
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.error, FailureCause::None);
        EXPECT_EQ(outcome.size, 1000000);
        EXPECT_EQ(outcome.headers, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n");
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_TRUE(requests[0].starts_with("HEAD /x "));
        EXPECT_TRUE(requests[1].starts_with("GET /x "));
    }
}

// A redirect's body is never read: here it promises 1 GiB and never ends, and the link is still
// answered by the redirect's target, on a connection of its own.
TEST(InetProbeRawTest, TheBodyOfARedirectIsNotRead) {
    test::NetworkTestEnvironment environment;
    RawServer server([](const std::string& request) {
        if (request.starts_with("HEAD /start "))
            return RawServer::Behaviour{"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n",
                                        false};
        if (request.starts_with("GET /start "))
            return RawServer::Behaviour{
                "HTTP/1.1 302 Found\r\nLocation: /target\r\nContent-Length: 1073741824\r\n"
                "\r\n" +
                    std::string(4096, 'x'),
                true};
        return RawServer::Behaviour{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false};
    });
    const auto outcome = probe(server.url("/start"), true, shortTimeout());
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.error, FailureCause::None);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[2].starts_with("GET /target ")) << requests[2];
}

TEST(InetProbeRawTest, OtherRefusalsAreNotAskedAgain) {
    test::NetworkTestEnvironment environment;
    RawServer server("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(probe(server.url("/x"), true, shortTimeout()).status, 403);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace bvlc
