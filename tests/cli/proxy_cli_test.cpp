#include "checker_process.h"
#include "core/settings/proxy_setting.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"
#include "support/recording_proxy.h"
#include "support/socks5_recording_proxy.h"
#include "support/unused_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* Password = "s3cr3tPass";

// A link whose own server says it is gone: a check that reaches it directly finds it dead, one
// that goes through the proxy finds it OK and leaves the server untouched.
class ProxyCliTest : public ::testing::Test {
protected:
    test::ProcessResult Run(Strings args) {
        args.insert(args.begin(), {"--json", "--retries", "0"});
        return test::runChecker(args, m_link + "\n", m_env.root());
    }

    test::NetworkTestEnvironment m_env;
    test::RawServer m_site{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
    test::RecordingProxy m_proxy;
    std::string m_link = m_site.url("/file/1");
};

TEST_F(ProxyCliTest, AGivenProxyCarriesTheCheckAndItsUserButNoMessageShowsThePassword) {
    const auto result = Run({"--proxy", m_proxy.url(std::string("user:") + Password)});
    ASSERT_FALSE(m_proxy.requests().empty()) << result.out << result.err;
    for (const std::string& line : m_proxy.requestLines())
        EXPECT_NE(line.find(" " + m_link + " HTTP/1.1"), std::string::npos) << line;
    // Basic credentials for user:s3cr3tPass.
    EXPECT_NE(m_proxy.requests().front().find("Proxy-Authorization: Basic dXNlcjpzM2NyM3RQYXNz"),
              std::string::npos)
        << m_proxy.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_NE(result.out.find("\"verdict\":\"OK\""), std::string::npos) << result.out;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ((result.out + result.err).find(Password), std::string::npos);
}

TEST_F(ProxyCliTest, APageToReadGoesThroughTheProxyToo) {
    const std::string page = m_site.url("/thread/1");
    const auto result =
        test::runChecker({"--json", "--proxy", m_proxy.url(), "--from-page", page}, {}, m_env.root());
    ASSERT_EQ(m_proxy.requestLines().size(), 1u) << result.err;
    EXPECT_EQ(m_proxy.requestLines().front(), "GET " + page + " HTTP/1.1");
    EXPECT_TRUE(m_site.requests().empty());
}

TEST_F(ProxyCliTest, ASocks5ProxyCarriesTheCheck) {
    const test::Socks5RecordingProxy socks;
    const auto result = Run({"--proxy", socks.url()});
    ASSERT_FALSE(socks.requests().empty()) << result.out << result.err;
    for (const std::string& request : socks.requests())
        EXPECT_EQ(request.find("127.0.0.1:" + std::to_string(m_site.port()) + " "), 0u) << request;
    EXPECT_NE(socks.requests().front().find(" /file/1 HTTP/1.1"), std::string::npos)
        << socks.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_NE(result.out.find("\"verdict\":\"OK\""), std::string::npos) << result.out;
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(ProxyCliTest, AProxyThatCannotBeReachedFailsTheCheckWithoutShowingThePassword) {
    const std::string proxy =
        "http://user:" + std::string(Password) + "@127.0.0.1:" + std::to_string(test::unusedPort());
    const auto result = Run({"--proxy", proxy});
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_EQ(result.out.find("\"verdict\":\"OK\""), std::string::npos) << result.out;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.exitCode, 2) << result.err;
    EXPECT_EQ((result.out + result.err).find(Password), std::string::npos) << result.out << result.err;
}

TEST_F(ProxyCliTest, TheProxyVariablesAreFollowedUnlessNoProxyIsGiven) {
    m_env.set("http_proxy", m_proxy.url());
    const auto followed = Run({});
    EXPECT_EQ(m_proxy.requests().size(), 1u) << followed.err;
    EXPECT_TRUE(m_site.requests().empty());

    const auto direct = Run({"--no-proxy"});
    EXPECT_EQ(m_proxy.requests().size(), 1u) << direct.err;
    EXPECT_FALSE(m_site.requests().empty());
    EXPECT_NE(direct.out.find("\"verdict\":\"dead\""), std::string::npos) << direct.out << direct.err;
    EXPECT_EQ(direct.exitCode, 1) << direct.err;
}

TEST_F(ProxyCliTest, ABadProxyValueIsAUsageErrorThatDoesNotEchoIt) {
    const Strings bad = {
        "",
        "127.0.0.1:8080",
        "ftp://127.0.0.1:21",
        "https://127.0.0.1:8443",
        "http://127.0.0.1",
        "http://",
        std::string("http://user:") + Password + "@127.0.0.1:1/path",
        std::string("socks4://user:") + Password + "@127.0.0.1:1080",
    };
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        const auto result = Run({"--proxy", value});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("--proxy needs http://host:port or socks5://host:port"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find(Password), std::string::npos) << result.err;
    }
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_TRUE(m_proxy.requests().empty());
    const auto both = Run({"--proxy", m_proxy.url(), "--no-proxy"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--proxy and --no-proxy cannot go together"), std::string::npos) << both.err;
}

// Without --proxy or --no-proxy the run goes the way the window's Preferences chose.
class SettingsProxyCliTest : public ProxyCliTest {
protected:
    void SetUp() override {
        // No secret store on this bus: a password comes only from BVLC_PROXY_PASSWORD.
        m_env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_env.root() / "no-bus").string());
    }
    static void store(ProxyMode mode, const std::string& host, int port, const std::string& user = {}) {
        ASSERT_TRUE(writeProxySetting({mode, host, port, user}));
    }
};

TEST_F(SettingsProxyCliTest, AnHttpProxyOfThePreferencesCarriesTheCheckWithThePasswordOfTheEnvironment) {
    store(ProxyMode::Http, "127.0.0.1", m_proxy.port(), "user");
    m_env.set("BVLC_PROXY_PASSWORD", Password);
    const auto result = Run({});
    ASSERT_FALSE(m_proxy.requests().empty()) << result.out << result.err;
    EXPECT_NE(m_proxy.requests().front().find("Proxy-Authorization: Basic dXNlcjpzM2NyM3RQYXNz"),
              std::string::npos)
        << m_proxy.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ((result.out + result.err).find(Password), std::string::npos);
}

TEST_F(SettingsProxyCliTest, WithoutAnyPasswordTheUserAloneIsSentAndStandardErrorSaysWhy) {
    store(ProxyMode::Http, "127.0.0.1", m_proxy.port(), "user");
    const auto result = Run({});
    ASSERT_FALSE(m_proxy.requests().empty()) << result.out << result.err;
    // Basic credentials for "user:".
    EXPECT_NE(m_proxy.requests().front().find("Proxy-Authorization: Basic dXNlcjo="), std::string::npos)
        << m_proxy.requests().front();
    EXPECT_NE(result.err.find("no password for the proxy's user: the secret store cannot be read"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(SettingsProxyCliTest, ASocks5ProxyOfThePreferencesCarriesTheCheck) {
    const test::Socks5RecordingProxy socks;
    store(ProxyMode::Socks5, "127.0.0.1", socks.port());
    const auto result = Run({});
    ASSERT_EQ(socks.requests().size(), 1u) << result.out << result.err;
    EXPECT_NE(socks.requests().front().find(" /file/1 HTTP/1.1"), std::string::npos)
        << socks.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(SettingsProxyCliTest, TheCommandLineGoesBeforeThePreferencesAndNoneBeforeTheVariables) {
    const test::Socks5RecordingProxy socks;
    store(ProxyMode::Http, "127.0.0.1", m_proxy.port());
    const auto direct = Run({"--no-proxy"});
    EXPECT_EQ(direct.exitCode, 1) << direct.err;
    const auto given = Run({"--proxy", socks.url()});
    EXPECT_EQ(given.exitCode, 0) << given.err;
    EXPECT_TRUE(m_proxy.requests().empty());
    EXPECT_EQ(socks.requests().size(), 1u);

    store(ProxyMode::None, "127.0.0.1", m_proxy.port());
    m_env.set("http_proxy", m_proxy.url());
    const auto none = Run({});
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_TRUE(m_proxy.requests().empty());
    EXPECT_EQ(m_site.requests().size(), 2u);

    store(ProxyMode::System, "127.0.0.1", 1);
    const auto system = Run({});
    EXPECT_EQ(system.exitCode, 0) << system.err;
    EXPECT_EQ(m_proxy.requests().size(), 1u);
}

TEST_F(SettingsProxyCliTest, AProxyOfThePreferencesWithoutAHostIsAnError) {
    store(ProxyMode::Socks5, "", 1080);
    const auto result = Run({});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("the proxy in the settings (host \"\", port 1080) cannot be used"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(m_site.requests().empty());
}

} // namespace
} // namespace bvlc
