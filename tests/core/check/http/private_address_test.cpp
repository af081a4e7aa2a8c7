#include "core/check/http/private_address.h"
#include "core/check/link_item.h"
#include "core/check/run/curl_probe_engine.h"
#include "support/keep_alive_server.h"
#include "support/network_isolation.h"
#include "support/private_network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::emptyAnswer;
using test::KeepAliveServer;

TEST(LocalNetworkAddress, LoopbackPrivateLinkLocalAndUniqueLocalAddressesAreLocal) {
    for (const char* local :
         {"127.0.0.1", "127.0.0.9", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1", "169.254.1.1",
          "100.64.0.1", "0.0.0.0", "::1", "::", "fc00::1", "fd12:3456::1", "fe80::1", "::ffff:192.168.0.1",
          "::ffff:127.0.0.1", "not an address", ""}) {
        SCOPED_TRACE(local);
        EXPECT_TRUE(isLocalNetworkAddress(local));
    }
    for (const char* remote : {"203.0.113.7", "8.8.8.8", "172.32.0.1", "192.169.0.1", "100.128.0.1",
                               "2001:db8::1", "::ffff:8.8.8.8", "fec0::1"}) {
        SCOPED_TRACE(remote);
        EXPECT_FALSE(isLocalNetworkAddress(remote));
    }
}

TEST(LocalNetworkAddress, EmbeddedIpv4FormsCountAsTheAddressTheyEmbed) {
    for (const char* local :
         {"64:ff9b::7f00:1", "64:ff9b::10.0.0.1", "64:ff9b::192.168.1.1", "::127.0.0.1", "::7f00:1",
          "::10.1.2.3", "::ffff:0:127.0.0.1", "64:ff9b:1::7f00:1", "2002:7f00:1::1"}) {
        SCOPED_TRACE(local);
        EXPECT_TRUE(isLocalNetworkAddress(local));
    }
    for (const char* remote :
         {"64:ff9b::808:808", "64:ff9b::203.0.113.7", "::8.8.8.8", "::ffff:0:8.8.8.8", "2002:808:808::1"}) {
        SCOPED_TRACE(remote);
        EXPECT_FALSE(isLocalNetworkAddress(remote));
    }
}

// Runs in a private network in which 203.0.113.7 stands for a public host: "public.test" is pinned
// there and "lan.test" to 127.0.0.1, both on one server that listens on every address.
std::string redirectsIntoTheLocalNetworkFollowTheRule() {
    if (std::string failure = test::addLoopbackAddress("203.0.113.7"); !failure.empty())
        return failure;
    test::NetworkTestEnvironment environment;
    int port = 0;
    KeepAliveServer server(
        [&port](const std::string& head) {
            const std::string lan = "http://lan.test:" + std::to_string(port);
            if (head.starts_with("HEAD /to-lan "))
                return KeepAliveServer::Answer{emptyAnswer("302 Found", "Location: " + lan + "/inside\r\n")};
            if (head.starts_with("HEAD /to-loopback-literal "))
                return KeepAliveServer::Answer{emptyAnswer(
                    "301 Moved", "Location: http://127.0.0.5:" + std::to_string(port) + "/inside\r\n")};
            if (head.starts_with("HEAD /to-public "))
                return KeepAliveServer::Answer{emptyAnswer("302 Found", "Location: /ok\r\n")};
            return KeepAliveServer::Answer{emptyAnswer("200 OK")};
        },
        true);
    port = server.port();
    const std::string at = ":" + std::to_string(port);
    struct Case {
        PrivateAddressRule rule;
        std::string link;
        bool blocked;
    };
    using Rule = PrivateAddressRule;
    const Case cases[] = {
        {Rule::RefuseAfterPublic, "http://public.test" + at + "/to-lan", true},
        {Rule::RefuseAfterPublic, "http://public.test" + at + "/to-loopback-literal", true},
        {Rule::RefuseAfterPublic, "http://public.test" + at + "/to-public", false},
        {Rule::RefuseAfterPublic, "http://lan.test" + at + "/inside", false},
        {Rule::RefuseAfterPublic, "http://lan.test" + at + "/to-lan", false},
        {Rule::Allow, "http://public.test" + at + "/to-lan", false},
        {Rule::RefuseAll, "http://lan.test" + at + "/inside", true},
        {Rule::RefuseAll, "http://public.test" + at + "/to-public", false},
    };
    std::string faults;
    for (const Case& c : cases) {
        NetworkSettings settings;
        settings.resolve = {"public.test" + at + ":203.0.113.7", "lan.test" + at + ":127.0.0.1"};
        settings.privateAddresses = c.rule;
        CurlProbeEngine engine(settings);
        std::promise<ProbeResult> finished;
        engine.start(ProbeRequest{c.link, false, true, std::chrono::steady_clock::now() + 5s},
                     [&finished](ProbeEngine::Ticket, ProbeResult result) { finished.set_value(result); });
        const ProbeResult result = finished.get_future().get();
        const std::string label = std::to_string(static_cast<int>(c.rule)) + " " + c.link + ": ";
        const bool blocked = result.decidedVerdict == LinkVerdict::Blocked;
        if (blocked != c.blocked)
            faults += label + (blocked ? "blocked" : "status " + std::to_string(result.status)) + "\n";
        if (blocked &&
            (result.reason != "private-address" || result.evidence.find("127.0.0.") == std::string::npos))
            faults += label + "reason " + result.reason + ", evidence " + result.evidence + "\n";
    }
    const auto requests = server.requests();
    std::size_t inside = 0;
    for (const std::string& head : requests)
        inside += head.starts_with("HEAD /inside ") ? 1 : 0;
    if (inside != 3) // the direct link, the redirect allowed by its rule, and none of the refused ones
        faults += "requests for /inside: " + std::to_string(inside) + "\n";
    return faults;
}

TEST(PrivateAddresses, RequestsIntoTheLocalNetworkAreRefusedAsTheRuleSays) {
    const test::IsolatedRun run = test::runInPrivateNetwork(redirectsIntoTheLocalNetworkFollowTheRule);
    if (run.skipped)
        GTEST_SKIP() << "needs network namespaces (root): " << run.fault;
    EXPECT_EQ(run.fault, "");
}

} // namespace
} // namespace bvlc
