#include "core/check/run/check_engine.h"

#include "core/check/hosters/header_rules.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "recording_observer.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/test_certificate.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using test::testRow;

// Paths for every kind of answer the run must tell apart, on one loopback server.
class EngineLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillHeaderRules();
        auto& http = m_server.server();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("12345", "application/octet-stream");
        });
        http.Get("/gone",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        http.Get("/empty",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        http.Get("/cloudflare", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Server", "cloudflare");
            response.set_content("x", "text/html");
        });
        http.Get("/cloudflare-ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Server", "cloudflare");
            response.set_header("Set-Cookie", "session=1");
            response.set_content("x", "text/html");
        });
        http.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            m_server.hold(2500ms);
            response.set_content("late", "text/plain");
        });
        m_server.start();
    }

    CheckRun makeRun(std::vector<LinkItem> rows, std::size_t jobs = 1,
                     std::chrono::milliseconds timeout = 5s) {
        CheckOptions options;
        options.jobs = jobs;
        options.timeout = timeout;
        return CheckRun(std::move(rows), options, m_observer);
    }

    test::NetworkTestEnvironment m_env;
    test::LoopbackServer m_server;
    test::LogCapture m_log;
    test::RecordingObserver m_observer;
};

TEST_F(EngineLoopbackTest, ProbesEachOpenRowOnceAndAppliesThePostRules) {
    std::vector<LinkItem> rows{testRow(m_server.url("/ok")),
                               testRow(m_server.url("/gone")),
                               testRow(m_server.url("/empty")),
                               testRow(m_server.url("/cloudflare")),
                               testRow(m_server.url("/cloudflare-ok")),
                               testRow(m_server.url("/ok?kept"), 503),
                               testRow("http://127.0.0.1:1/refused", -3)};
    CheckRun run = makeRun(rows);
    run.runToEnd();
    const auto& result = run.rows();

    EXPECT_EQ(result[0].result, 200);
    EXPECT_EQ(result[0].fileSize, 5);
    EXPECT_EQ(result[1].result, 404);
    EXPECT_EQ(result[2].result, 404);
    EXPECT_EQ(result[3].result, 404);
    EXPECT_EQ(result[4].result, 200);
    EXPECT_EQ(result[5], rows[5]);
    EXPECT_EQ(result[6].result, link_status::NoResponse);
    EXPECT_EQ(m_log.lines().size(), 7u); // the start and six probed rows
    EXPECT_EQ(m_log.lines()[3], "info|Link check: 404 " + m_server.url("/empty") + " [unknown]");
}

TEST_F(EngineLoopbackTest, AHangingServerCostsOneTimeOutAndTheRunGoesOn) {
    const auto start = std::chrono::steady_clock::now();
    CheckRun run = makeRun({testRow(m_server.url("/hang")), testRow(m_server.url("/ok"))}, 1, 1s);
    run.runToEnd();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(run.rows()[0].result, link_status::NoResponse);
    EXPECT_EQ(run.rows()[1].result, 200);
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 2400ms); // not the server's 2.5 s
}

TEST_F(EngineLoopbackTest, FourJobsGiveTheSameRowsAndLogAsOne) {
    std::vector<LinkItem> rows;
    for (const char* path : {"/ok", "/gone", "/empty", "/cloudflare", "/cloudflare-ok"}) {
        for (int i = 0; i < 3; ++i)
            rows.push_back(testRow(m_server.url(path) + "?n=" + std::to_string(i)));
    }
    CheckRun sequential = makeRun(rows, 1);
    sequential.runToEnd();
    const Strings sequentialLog = m_log.lines();

    test::LogCapture parallelLog;
    CheckRun parallel = makeRun(rows, 4);
    parallel.runToEnd();

    EXPECT_EQ(parallel.rows(), sequential.rows());
    EXPECT_EQ(parallelLog.lines(), sequentialLog);
}

TEST_F(EngineLoopbackTest, APasswordInALinkIsNotLogged) {
    const std::string link = "http://ann:secret@127.0.0.1:" + std::to_string(m_server.port()) + "/ok";
    CheckRun run = makeRun({testRow(link)});
    run.runToEnd();
    EXPECT_EQ(run.rows()[0].link, link);
    EXPECT_EQ(m_log.lines().back(), "info|Link check: 200 http://ann:***@127.0.0.1:" +
                                        std::to_string(m_server.port()) + "/ok [unknown]");
}

// A MEGA API on a TLS loopback server: files whose id holds "Gone" are reported deleted.
class EngineMegaTest : public EngineLoopbackTest {
protected:
    void SetUp() override {
        EngineLoopbackTest::SetUp();
        m_api.server().Post("/cs", [](const httplib::Request& request, httplib::Response& response) {
            const bool gone = request.body.find("Gone") != std::string::npos;
            response.set_content(gone ? "[-9]" : R"([{"s":5,"g":"https://gfs1.userstorage.mega.test/dl/x"}])",
                                 "application/json");
        });
        m_api.start();
        m_env.set("CURL_CA_BUNDLE", m_certificate.pemFile().string());
        m_env.set("BVLC_MEGA_API_URL", m_api.url("/cs"));
        m_env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
    }

    test::TestCertificate m_certificate;
    test::LoopbackServer m_api{m_certificate};
};

TEST_F(EngineMegaTest, AMegaRowAfterABareCloudflareAnswerKeepsItsOwnResult) {
    std::vector<LinkItem> rows;
    LinkIndex index;
    addLinksFromText(rows, index,
                     m_server.url("/cloudflare") +
                         "\nhttps://mega.nz/file/AbCd1234#key\nhttps://mega.nz/file/Gone99#key\n",
                     classifyLinkHost);
    CheckRun run = makeRun(rows);
    run.runToEnd();

    EXPECT_EQ(run.rows()[0].result, 404);
    EXPECT_EQ(run.rows()[1].result, 200);
    EXPECT_EQ(run.rows()[2].result, 404);
    EXPECT_EQ(m_log.lines()[2], "info|Link check: 200 https://mega.nz/file/AbCd1234#key [host supported]");
}

} // namespace
} // namespace bvlc
