#include "core/check/inet.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::LoopbackServer;
using test::TestCertificate;

constexpr const char* kPinnedName = "files.example.com";

struct Probed {
    std::int32_t status = 0;
    TFailureCause error = TFailureCause::None;
    std::int64_t size = 0;
    std::string headers;
};

Probed ProbeWith(const std::string& link, const RequestOptions& options) {
    TProbeResult result = InetProbe(link, options);
    return Probed{result.Status, result.Cause, result.FileSize, std::move(result.Header)};
}

class InetTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().Get("/file.zip",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                seenHost = request.get_header_value("Host");
                                response.set_content(std::string(77, 'z'), "application/zip");
                            });
        server.start();
        options.timeout = 5s;
        environment.set("CURL_CA_BUNDLE", certificate.pemFile().string());
    }

    test::NetworkTestEnvironment environment;
    TestCertificate certificate{{kPinnedName}};
    LoopbackServer server{certificate};
    RequestOptions options;
    std::string seenHost;
};

TEST_F(InetTlsTest, HttpsLinkGoesOverTlsToItsOwnPortWhateverTheSchemesCase) {
    for (const std::string scheme : {"https", "HTTPS", "Https"}) {
        SCOPED_TRACE(scheme);
        const auto outcome =
            ProbeWith(scheme + "://127.0.0.1:" + std::to_string(server.port()) + "/file.zip", options);
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.error, TFailureCause::None);
        EXPECT_EQ(outcome.size, 77);
    }
}

TEST_F(InetTlsTest, NamedHostPinnedToLoopbackIsVerifiedByName) {
    options.resolve = {server.resolveEntry(kPinnedName)};
    const auto outcome = ProbeWith(server.urlWithHost(kPinnedName, "/file.zip"), options);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(seenHost, std::string(kPinnedName) + ":" + std::to_string(server.port()));
}

TEST_F(InetTlsTest, CertificateThatIsNotTrustedOrNotForTheNameFails) {
    TestCertificate stranger;
    RequestOptions untrusted = options;
    untrusted.caFile = stranger.pemFile().string();
    const auto notTrusted = ProbeWith(server.url("/file.zip"), untrusted);
    EXPECT_EQ(notTrusted.status, link_status::NoResponse);
    EXPECT_EQ(notTrusted.error, TFailureCause::TlsCertificate);

    RequestOptions otherName = options;
    otherName.resolve = {server.resolveEntry("other.example.com")};
    const auto wrongName = ProbeWith(server.urlWithHost("other.example.com", "/file.zip"), otherName);
    EXPECT_EQ(wrongName.status, link_status::NoResponse);
    EXPECT_EQ(wrongName.error, TFailureCause::TlsCertificate);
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
    const auto outcome = ProbeWith(server.urlWithHost("b\xC3\xBC"
                                                      "cher.example"),
                                   options);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(seenHost, "xn--bcher-kva.example:" + std::to_string(server.port()));
}

} // namespace
} // namespace bvlc
