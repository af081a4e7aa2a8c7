#include "core/check/probe/inet.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::LoopbackServer;
using test::TestCertificate;

constexpr const char* PinnedName = "files.example.com";

struct Probed {
    std::int32_t status = 0;
    FailureCause error = FailureCause::None;
    std::int64_t size = 0;
    std::string headers;
};

Probed probeWith(const std::string& link, const RequestOptions& options) {
    ProbeResult result = inetProbe(link, options);
    return Probed{result.status, result.cause, result.fileSize, std::move(result.header)};
}

class InetTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.server().Get("/file.zip",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  m_seenHost = request.get_header_value("Host");
                                  response.set_content(std::string(77, 'z'), "application/zip");
                              });
        m_server.start();
        m_options.timeout = 5s;
        m_environment.set("CURL_CA_BUNDLE", m_certificate.pemFile().string());
    }

    test::NetworkTestEnvironment m_environment;
    TestCertificate m_certificate{{PinnedName}};
    LoopbackServer m_server{m_certificate};
    RequestOptions m_options;
    std::string m_seenHost;
};

TEST_F(InetTlsTest, HttpsLinkGoesOverTlsToItsOwnPortWhateverTheSchemesCase) {
    for (const std::string scheme : {"https", "HTTPS", "Https"}) {
        SCOPED_TRACE(scheme);
        const auto outcome =
            probeWith(scheme + "://127.0.0.1:" + std::to_string(m_server.port()) + "/file.zip", m_options);
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.error, FailureCause::None);
        EXPECT_EQ(outcome.size, 77);
    }
}

TEST_F(InetTlsTest, NamedHostPinnedToLoopbackIsVerifiedByName) {
    m_options.resolve = {m_server.resolveEntry(PinnedName)};
    const auto outcome = probeWith(m_server.urlWithHost(PinnedName, "/file.zip"), m_options);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(m_seenHost, std::string(PinnedName) + ":" + std::to_string(m_server.port()));
}

TEST_F(InetTlsTest, CertificateThatIsNotTrustedOrNotForTheNameFails) {
    TestCertificate stranger;
    RequestOptions untrusted = m_options;
    untrusted.caFile = stranger.pemFile().string();
    const auto notTrusted = probeWith(m_server.url("/file.zip"), untrusted);
    EXPECT_EQ(notTrusted.status, link_status::NoResponse);
    EXPECT_EQ(notTrusted.error, FailureCause::TlsCertificate);

    RequestOptions otherName = m_options;
    otherName.resolve = {m_server.resolveEntry("other.example.com")};
    const auto wrongName = probeWith(m_server.urlWithHost("other.example.com", "/file.zip"), otherName);
    EXPECT_EQ(wrongName.status, link_status::NoResponse);
    EXPECT_EQ(wrongName.error, FailureCause::TlsCertificate);
    EXPECT_EQ(wrongName.headers, "");
}

TEST(InetIdnTest, InternationalisedHostIsRequestedInItsAsciiForm) {
    test::NetworkTestEnvironment environment;
    environment.set("LC_ALL", "C");
    LoopbackServer server;
    std::string seenHost;
    server.server().Get("/", [&seenHost](const httplib::Request& request, httplib::Response& response) {
        seenHost = request.get_header_value("Host");
        response.set_content("ok", "text/plain");
    });
    server.start();
    RequestOptions options;
    options.timeout = 5s;
    options.resolve = {server.resolveEntry("xn--bcher-kva.example")};
    const auto outcome = probeWith(server.urlWithHost("b\xC3\xBC"
                                                      "cher.example"),
                                   options);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(seenHost, "xn--bcher-kva.example:" + std::to_string(server.port()));
}

} // namespace
} // namespace bvlc
