#include "core/check/hosters/host_tables.h"
#include "core/intake/host_classifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bvlc {
namespace {

TEST(HostListTest, KeepsEntriesSortedAndRejectsDuplicatesInAnyCase) {
    HostList hosts;
    EXPECT_TRUE(hosts.add("zeta.example"));
    EXPECT_TRUE(hosts.add("Alpha.example"));
    EXPECT_TRUE(hosts.add("mid.example"));
    EXPECT_FALSE(hosts.add("ALPHA.EXAMPLE"));
    EXPECT_FALSE(hosts.add(""));
    EXPECT_EQ(hosts.entries(), (std::vector<std::string>{"alpha.example", "mid.example", "zeta.example"}));
}

TEST(HostListTest, LookupIsWholeHostIgnoringCase) {
    HostList hosts;
    hosts.add("mega.nz");
    EXPECT_TRUE(hosts.contains("MEGA.nz"));
    EXPECT_FALSE(hosts.contains("www.mega.nz"));
    EXPECT_FALSE(hosts.contains("mega.n"));
    EXPECT_FALSE(hosts.contains(""));
}

TEST(HostTablesTest, FillingGivesTheTablesTheirEntriesEvenTwice) {
    HostList supported;
    HostList unsupported;
    fillSupportedHosts(supported);
    fillUnsupportedHosts(unsupported);
    const auto firstFill = supported.entries();
    fillSupportedHosts(supported);
    fillUnsupportedHosts(unsupported);
    EXPECT_EQ(supported.entries(), firstFill);
    EXPECT_EQ(supported.size(), 10u);
    EXPECT_EQ(unsupported.size(), 2u);
    for (const auto domain : RapidgatorDomains) {
        EXPECT_TRUE(supported.contains(domain)) << domain;
    }
    EXPECT_TRUE(supported.contains("mega.nz"));
    for (const auto& host : unsupported.entries()) {
        EXPECT_FALSE(supported.contains(host)) << host;
    }
}

TEST(HostTablesTest, ClassifiesHostsAndLinks) {
    const HostTables& tables = defaultHostTables();
    const std::string unsupportedHost = tables.unsupported().entries().front();
    struct Case {
        std::string link;
        HostSupport support;
    };
    for (const Case& c : {Case{"https://MEGA.NZ/file/x#k", HostSupport::Supported},
                          Case{"rapidgator.net/file/abc", HostSupport::Supported},
                          Case{"https://" + unsupportedHost + "/f", HostSupport::Unsupported},
                          Case{"https://www.rapidgator.net/file/abc", HostSupport::Unknown},
                          Case{"https://example.org/mega.nz", HostSupport::Unknown},
                          Case{"not a link", HostSupport::Unknown}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(tables.classifyLink(c.link), c.support);
    }
    EXPECT_EQ(tables.classify("Rg.To"), HostSupport::Supported);
}

TEST(HostTablesTest, IntakeFlagsComeFromTheProcessTables) {
    const std::string unsupportedHost = defaultHostTables().unsupported().entries().front();
    const HostKnowledge supported = classifyLinkHost("https://Rapidgator.net/file/1");
    const HostKnowledge unsupported = classifyLinkHost("http://" + unsupportedHost + "/x");
    const HostKnowledge unknown = classifyLinkHost("https://example.org/");
    EXPECT_TRUE(supported.supported && !supported.unsupported);
    EXPECT_TRUE(!unsupported.supported && unsupported.unsupported);
    EXPECT_TRUE(!unknown.supported && !unknown.unsupported);
}

} // namespace
} // namespace bvlc
