#include "core/check/probe/page_fetch.h"
#include "support/keep_alive_server.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/private_network.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

// A forum-like page and the bad pages a link grabber meets.
class PageFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = m_server.server();
        http.Get("/thread", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><a href=\"/f/part1.rar\">1</a></html>", "text/html; charset=utf-8");
        });
        http.Get("/moved",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/thread"); });
        http.Get("/untyped", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!DOCTYPE html><p>x</p>", "");
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>" + std::string((8u << 20) + 1, 'x'), "text/html");
        });
        http.Get("/image", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x89PNG", "image/png");
        });
        http.Get("/wall", [](const httplib::Request&, httplib::Response& res) {
            res.status = 403;
            res.set_header("cf-mitigated", "challenge");
            res.set_content("<html>Just a moment...</html>", "text/html");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        m_server.start();
    }

    test::NetworkTestEnvironment m_env; // no proxies
    test::LoopbackServer m_server;
};

TEST_F(PageFetchTest, AnHtmlPageIsReadAfterItsRedirects) {
    for (const char* path : {"/thread", "/moved"}) {
        SCOPED_TRACE(path);
        const FetchedPage page = fetchPage(m_server.url(path));
        EXPECT_EQ(page.failure, std::nullopt);
        EXPECT_EQ(page.html, "<html><a href=\"/f/part1.rar\">1</a></html>");
        EXPECT_EQ(page.url, m_server.url("/thread"));
    }
    EXPECT_EQ(fetchPage(m_server.url("/untyped")).failure, std::nullopt) << "no type, but starts as HTML";
}

TEST_F(PageFetchTest, BadPagesGiveTheirReasonAndNoText) {
    const struct {
        const char* link;
        std::string failure;
    } cases[] = {
        {"/big", "too big (more than 8 MiB)"},
        {"/image", "not an HTML page (image/png)"},
        {"/wall", "blocked: a bot check answered, not the site"},
        {"/missing", "HTTP 404"},
        {"/loop", "too many redirects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const FetchedPage page = fetchPage(m_server.url(c.link));
        EXPECT_EQ(page.failure, c.failure);
        EXPECT_EQ(page.html, "");
    }
    EXPECT_EQ(fetchPage("http://127.0.0.1:1/refused").failure, "connection refused");
    EXPECT_EQ(fetchPage("ftp://example.invalid/x").failure, "not a web link");
    PageFetchOptions refuseAll;
    refuseAll.privateAddresses = PrivateAddressRule::RefuseAll;
    EXPECT_EQ(fetchPage(m_server.url("/thread"), refuseAll).failure,
              "an address in the local network was refused");
}

// In a private network 203.0.113.7 stands for a public site whose page redirects into the LAN.
std::string aPublicPageMayNotLeadIntoTheLocalNetwork() {
    if (std::string failure = test::addLoopbackAddress("203.0.113.7"); !failure.empty())
        return failure;
    test::NetworkTestEnvironment environment;
    int port = 0;
    test::KeepAliveServer server(
        [&port](const std::string& head) {
            if (head.starts_with("GET /to-lan "))
                return test::KeepAliveServer::Answer{test::emptyAnswer(
                    "302 Found", "Location: http://lan.test:" + std::to_string(port) + "/admin\r\n")};
            return test::KeepAliveServer::Answer{test::emptyAnswer("200 OK")};
        },
        true);
    port = server.port();
    const std::string at = ":" + std::to_string(port);
    PageFetchOptions options;
    options.request.resolve = {"public.test" + at + ":203.0.113.7", "lan.test" + at + ":127.0.0.1"};
    const FetchedPage page = fetchPage("http://public.test" + at + "/to-lan", options);
    std::string faults;
    if (page.failure != "a redirect into the local network was refused")
        faults += "failure: " + page.failure.value_or("none") + "\n";
    for (const std::string& head : server.requests()) {
        if (head.starts_with("GET /admin "))
            faults += "the local address was asked\n";
    }
    return faults;
}

TEST(PageFetchPrivate, ARedirectFromAPublicPageIntoTheLocalNetworkIsRefused) {
    const test::IsolatedRun run = test::runInPrivateNetwork(aPublicPageMayNotLeadIntoTheLocalNetwork);
    if (run.skipped)
        GTEST_SKIP() << "needs network namespaces (root): " << run.fault;
    EXPECT_EQ(run.fault, "");
}

} // namespace
} // namespace bvlc
