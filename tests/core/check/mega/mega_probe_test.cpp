#include "core/check/mega/mega_probe.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace bvlc {
namespace {

constexpr const char* TestDownloadDomain = "userstorage.mega.test";

TEST(MegaLinkTest, RecognisesLinksToTheWebHostAnywhereInAnyCase) {
    struct Case {
        const char* link;
        bool mega;
    };
    for (const Case& c :
         {Case{"https://mega.nz/file/AbCd1234#key", true}, Case{"HTTP://MEGA.NZ/#!id!key", true},
          Case{"https://example.com/go?to=https://mega.nz/file/x", true},
          Case{"https://www.mega.nz/file/x", false}, Case{"mega.nz/file/x", false},
          Case{"https://rapidgator.net/file/x", false}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(isMegaLink(c.link), c.mega);
    }
}

TEST(MegaLinkTest, FileIdIsTheLastSegmentBeforeTheFragment) {
    struct Case {
        const char* link;
        const char* id;
    };
    for (const Case& c :
         {Case{"https://mega.nz/file/AbCd1234#secretkey", "AbCd1234"},
          Case{"https://mega.nz/#!AbCd1234!secretkey", ""}, Case{"https://mega.nz/file/", ""},
          Case{"no slash at all", "no slash at all"}, Case{"https://mega.nz/file/a#b#c", "a"}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(megaFileId(c.link), c.id);
    }
}

TEST(MegaLinkTest, RequestBodyEscapesTheIdAsJson) {
    EXPECT_EQ(megaRequestBody("AbCd1234"), R"([{"a":"g", "g":1, "ssl":0, "p": "AbCd1234"}])");
    const std::string hostile = R"(x"}, {"a":"d","n":"victim)";
    const auto parsed = nlohmann::json::parse(megaRequestBody(hostile));
    ASSERT_TRUE(parsed.is_array());
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0]["a"], "g");
    EXPECT_EQ(parsed[0]["p"], hostile);
    EXPECT_TRUE(nlohmann::json::accept(megaRequestBody("bad\xFFutf8\\")));
}

TEST(MegaAnswerTest, AnswerTable) {
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string answer;
        std::int32_t result;
    };
    const Case cases[] = {
        {R"({"s":123,"at":"x","g":"https://gfs270n123.userstorage.mega.test/dl/abc"})", 200},
        {R"([{"s":1,"g":"https:\/\/gfs1.userstorage.mega.test\/dl\/x"}])", 200},
        {R"({"g":["http://a.userstorage.mega.test/dl/1","http://b.userstorage.mega.test/dl/2"]})", 200},
        {R"({"g":"https://evil.example/userstorage.mega.test/dl"})", 0},
        {R"({"g":"https://userstorage.mega.test.evil.example/dl"})", 0},
        {R"({"s":1})", 0},
        {"-9", 404},
        {"[-9]", 404},
        {"-16", 404},
        {"[-16]", 404},
        {R"({"e":-16,"l":2})", 404},
        {R"([{"l":1}])", 404},
        {R"({"l":3})", 0},
        {R"({"l":"2"})", 0},
        {"[-2]", 0},
        {"-3", 0},
        {"[-9,-9]", 0},
        {"[]", 0},
        {"", 0},
        {"<html>gateway error</html>", 0},
        {R"({"g":"https://gfs1.userstorage.mega.test/)", 0},
        {deep, 0},
        {R"({"x":"\"[[[[[[[[[[[[[[[[[[[[[[[[","g":"https://a.userstorage.mega.test/dl"})", 200},
        {R"({"g":"https://gfs1.userstorage.mega.test/dl/)" + std::string(70000, 'a') + "\"}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 80));
        EXPECT_EQ(megaResultOfAnswer(c.answer, TestDownloadDomain), c.result);
    }
}

class MegaProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.server().Post("/cs", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            m_bodies.push_back(request.body);
            response.set_content(m_answer, "application/json");
        });
        m_server.start();
        m_environment.set("CURL_CA_BUNDLE", m_certificate.pemFile().string());
        m_environment.set("BVLC_MEGA_API_URL", m_server.url("/cs"));
        m_environment.set("BVLC_MEGA_DOWNLOAD_DOMAIN", TestDownloadDomain);
    }

    std::int32_t probeAnswering(std::string text,
                                std::string_view link = "https://mega.nz/file/AbCd1234#key") {
        m_answer = std::move(text);
        RequestOptions options;
        options.timeout = 5s;
        return inetMegaProbe(link, options).status;
    }

    test::NetworkTestEnvironment m_environment;
    test::TestCertificate m_certificate;
    test::LoopbackServer m_server{m_certificate};
    std::mutex m_mutex;
    std::vector<std::string> m_bodies;
    std::string m_answer;
};

TEST_F(MegaProbeTest, AsksTheApiAndJudgesItsAnswer) {
    EXPECT_EQ(probeAnswering(R"([{"s":5,"g":"https://gfs9.userstorage.mega.test/dl/z"}])"), 200);
    EXPECT_EQ(probeAnswering("[-9]"), 404);
    EXPECT_EQ(probeAnswering(R"([{"e":-16,"l":2}])"), 404);
    EXPECT_EQ(probeAnswering("[-2]"), 0);
    EXPECT_EQ(probeAnswering(std::string(2 << 20, '[')), 0);
    const std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_bodies.size(), 5u);
    EXPECT_EQ(m_bodies[0], R"([{"a":"g", "g":1, "ssl":0, "p": "AbCd1234"}])");
}

TEST_F(MegaProbeTest, IdCannotChangeTheRequest) {
    probeAnswering("[-9]", R"(https://mega.nz/file/x"},{"a":"d#key)");
    const std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_bodies.size(), 1u);
    const auto sent = nlohmann::json::parse(m_bodies[0]);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["a"], "g");
    EXPECT_EQ(sent[0]["p"], R"(x"},{"a":"d)");
}

TEST(MegaProbeOfflineTest, UnreachableApiLeavesTheLinkUnchecked) {
    test::NetworkTestEnvironment environment;
    int closedPort = 0;
    {
        test::LoopbackServer gone;
        gone.start();
        closedPort = gone.port();
    }
    environment.set("BVLC_MEGA_API_URL", "https://127.0.0.1:" + std::to_string(closedPort) + "/cs");
    RequestOptions options;
    options.timeout = 2s;
    const ProbeResult result = inetMegaProbe("https://mega.nz/file/AbCd1234#key", options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.cause, FailureCause::ConnectionRefused);
}

TEST(MegaEndpointsTest, EnvironmentOverridesTheDefaults) {
    test::NetworkTestEnvironment environment;
    environment.set("BVLC_MEGA_API_URL", std::nullopt);
    environment.set("BVLC_MEGA_DOWNLOAD_DOMAIN", std::nullopt);
    EXPECT_EQ(currentMegaEndpoints().apiUrl, "https://g.api.mega.co.nz/cs");
    EXPECT_EQ(currentMegaEndpoints().downloadDomain, "userstorage.mega.co.nz");
    environment.set("BVLC_MEGA_API_URL", "http://127.0.0.1:1/cs");
    environment.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "dl.test");
    EXPECT_EQ(currentMegaEndpoints().apiUrl, "http://127.0.0.1:1/cs");
    EXPECT_EQ(currentMegaEndpoints().downloadDomain, "dl.test");
}

} // namespace
} // namespace bvlc
