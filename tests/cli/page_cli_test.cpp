#include "checker_process.h"
#include "support/fake_file_host.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using Strings = std::vector<std::string>;

// A forum thread on 127.0.0.1 (a host without rules) whose links lead to the fake file host,
// which has rules, and to pages of the forum itself; and the bad pages a grabber meets.
class PageCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = m_forum.server();
        http.Get("/thread/1", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><body><p>Disc 1: <a href=\"" + m_host.url("/file/alive") +
                    "\">alive</a></p>"
                    "<p>Disc 2: " +
                    m_host.url("/file/deleted") +
                    "</p>"
                    "<a href=\"/thread/2?x=1&amp;y=2\">next page</a> <img src=\"/logo.png\"></body></html>",
                "text/html");
        });
        http.Get("/thread/2", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<a href=\"/never\">x</a>", "text/html");
        });
        http.Get("/logo.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x89PNG", "image/png");
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>" + std::string((8u << 20) + 16, ' '), "text/html");
        });
        http.Get("/wall", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_header("cf-mitigated", "challenge");
            res.set_content("<html>Checking your browser</html>", "text/html");
        });
        m_forum.start();
        m_rules = m_env.root() / "fake.json";
        std::ofstream(m_rules) << m_host.ruleFile();
    }
    test::ProcessResult Run(Strings args) {
        args.insert(args.begin(), {"--rules", m_rules.string()});
        return test::runChecker(args, {}, m_env.root());
    }

    test::NetworkTestEnvironment m_env;
    test::FakeFileHost m_host;
    test::LoopbackServer m_forum;
    std::filesystem::path m_rules;
};

TEST_F(PageCliTest, APagesFileHostLinksAreCheckedWithThePageAsTheirSource) {
    const std::string page = m_forum.url("/thread/1");
    const auto result = Run({"--json", "--from-page", page});
    const Strings lines = result.outLines();
    ASSERT_EQ(lines.size(), 2u) << result.out << result.err;
    const auto alive = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(alive["link"], m_host.url("/file/alive"));
    EXPECT_EQ(alive["verdict"], "OK");
    EXPECT_EQ(alive["source"], (nlohmann::json{{"page", page}}));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["verdict"], "dead");
    EXPECT_NE(result.err.find("2 links on hosts without rules left out (--all-links keeps them)"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("2 links added"), std::string::npos) << result.err;
    EXPECT_EQ(result.exitCode, 1);

    const auto every = Run({"--all-links", "--from-page", page});
    EXPECT_EQ(every.outLines(), (Strings{"200\tOK\tsupported\t" + m_host.url("/file/alive"),
                                         "200\tdead — deleted\tsupported\t" + m_host.url("/file/deleted"),
                                         "200\tOK\tunknown\t" + m_forum.url("/thread/2?x=1&y=2"),
                                         "200\tOK\tunknown\t" + m_forum.url("/logo.png")}))
        << every.err;
}

TEST_F(PageCliTest, BadPagesGiveTheirReasonAndNoLinks) {
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/big", "too big (more than 8 MiB)"},
        {"/logo.png", "not an HTML page (image/png)"},
        {"/wall", "blocked: a bot check answered, not the site"},
        {"/missing", "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = Run({"--all-links", "--from-page", m_forum.url(c.path)});
        EXPECT_EQ(result.out, "");
        EXPECT_NE(
            result.err.find("bvlc-check: cannot read page '" + m_forum.url(c.path) + "': " + c.reason + "\n"),
            std::string::npos)
            << result.err;
        EXPECT_EQ(result.exitCode, 2);
    }
    // A good page beside a bad one still gives its links.
    const auto both = Run({"--from-page", m_forum.url("/missing"), "--from-page", m_forum.url("/thread/1")});
    EXPECT_EQ(both.outLines().size(), 2u) << both.err;
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(Run({"--all-links", "-"}).exitCode, 2) << "--all-links without a page is wrong usage";
}

} // namespace
} // namespace bvlc
