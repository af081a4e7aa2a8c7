#include "core/check/check_engine.h"

#include "core/check/header_rules.h"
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
using test::Row;

// Paths for every kind of answer the run must tell apart, on one loopback server.
class EngineLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillHeaderRules();
        auto& http = server.server();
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
            server.hold(2500ms);
            response.set_content("late", "text/plain");
        });
        server.start();
    }

    TCheckRun MakeRun(std::vector<TLinkItem> rows, std::size_t jobs = 1,
                      std::chrono::milliseconds timeout = 5s) {
        TCheckOptions options;
        options.Jobs = jobs;
        options.Timeout = timeout;
        return TCheckRun(std::move(rows), options, observer);
    }

    test::NetworkTestEnvironment env;
    test::LoopbackServer server;
    test::LogCapture log;
    test::RecordingObserver observer;
};

TEST_F(EngineLoopbackTest, ProbesEachOpenRowOnceAndAppliesThePostRules) {
    std::vector<TLinkItem> rows{Row(server.url("/ok")),
                                Row(server.url("/gone")),
                                Row(server.url("/empty")),
                                Row(server.url("/cloudflare")),
                                Row(server.url("/cloudflare-ok")),
                                Row(server.url("/ok?kept"), 503),
                                Row("http://127.0.0.1:1/refused", -3)};
    TCheckRun run = MakeRun(rows);
    run.RunToEnd();
    const auto& result = run.Rows();

    EXPECT_EQ(result[0].Result, 200);
    EXPECT_EQ(result[0].FileSize, 5);
    EXPECT_EQ(result[1].Result, 404);
    EXPECT_EQ(result[2].Result, 404);
    EXPECT_EQ(result[3].Result, 404);
    EXPECT_EQ(result[4].Result, 200);
    EXPECT_EQ(result[5], rows[5]);
    EXPECT_EQ(result[6].Result, link_status::NoResponse);
    EXPECT_EQ(log.Lines().size(), 7u); // the start and six probed rows
    EXPECT_EQ(log.Lines()[3], "info|Link check: 404 " + server.url("/empty") + " [unknown]");
}

TEST_F(EngineLoopbackTest, AHangingServerCostsOneTimeOutAndTheRunGoesOn) {
    const auto start = std::chrono::steady_clock::now();
    TCheckRun run = MakeRun({Row(server.url("/hang")), Row(server.url("/ok"))}, 1, 1s);
    run.RunToEnd();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(run.Rows()[0].Result, link_status::NoResponse);
    EXPECT_EQ(run.Rows()[1].Result, 200);
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 2400ms); // not the server's 2.5 s
}

TEST_F(EngineLoopbackTest, FourJobsGiveTheSameRowsAndLogAsOne) {
    std::vector<TLinkItem> rows;
    for (const char* path : {"/ok", "/gone", "/empty", "/cloudflare", "/cloudflare-ok"}) {
        for (int i = 0; i < 3; ++i)
            rows.push_back(Row(server.url(path) + "?n=" + std::to_string(i)));
    }
    TCheckRun sequential = MakeRun(rows, 1);
    sequential.RunToEnd();
    const Strings sequentialLog = log.Lines();

    test::LogCapture parallelLog;
    TCheckRun parallel = MakeRun(rows, 4);
    parallel.RunToEnd();

    EXPECT_EQ(parallel.Rows(), sequential.Rows());
    EXPECT_EQ(parallelLog.Lines(), sequentialLog);
}

TEST_F(EngineLoopbackTest, APasswordInALinkIsNotLogged) {
    const std::string link = "http://ann:secret@127.0.0.1:" + std::to_string(server.port()) + "/ok";
    TCheckRun run = MakeRun({Row(link)});
    run.RunToEnd();
    EXPECT_EQ(run.Rows()[0].Link, link);
    EXPECT_EQ(log.Lines().back(), "info|Link check: 200 http://ann:***@127.0.0.1:" +
                                      std::to_string(server.port()) + "/ok [unknown]");
}

// A MEGA API on a TLS loopback server: files whose id holds "Gone" are reported deleted.
class EngineMegaTest : public EngineLoopbackTest {
protected:
    void SetUp() override {
        EngineLoopbackTest::SetUp();
        api.server().Post("/cs", [](const httplib::Request& request, httplib::Response& response) {
            const bool gone = request.body.find("Gone") != std::string::npos;
            response.set_content(gone ? "[-9]" : R"([{"s":5,"g":"https://gfs1.userstorage.mega.test/dl/x"}])",
                                 "application/json");
        });
        api.start();
        env.set("CURL_CA_BUNDLE", certificate.pemFile().string());
        env.set("BVLC_MEGA_API_URL", api.url("/cs"));
        env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
    }

    test::TestCertificate certificate;
    test::LoopbackServer api{certificate};
};

TEST_F(EngineMegaTest, AMegaRowAfterABareCloudflareAnswerKeepsItsOwnResult) {
    std::vector<TLinkItem> rows;
    TLinkIndex index;
    AddLinksFromText(rows, index,
                     server.url("/cloudflare") +
                         "\nhttps://mega.nz/file/AbCd1234#key\nhttps://mega.nz/file/Gone99#key\n",
                     ClassifyLinkHost);
    TCheckRun run = MakeRun(rows);
    run.RunToEnd();

    EXPECT_EQ(run.Rows()[0].Result, 404);
    EXPECT_EQ(run.Rows()[1].Result, 200);
    EXPECT_EQ(run.Rows()[2].Result, 404);
    EXPECT_EQ(log.Lines()[2], "info|Link check: 200 https://mega.nz/file/AbCd1234#key [host supported]");
}

} // namespace
} // namespace bvlc
