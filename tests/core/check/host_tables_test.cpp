#include "core/check/host_tables.h"
#include "core/intake/host_classifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bvlc {
namespace {

TEST(HostListTest, KeepsEntriesSortedAndRejectsDuplicatesInAnyCase) {
    HostList hosts;
    EXPECT_TRUE(hosts.Add("zeta.example"));
    EXPECT_TRUE(hosts.Add("Alpha.example"));
    EXPECT_TRUE(hosts.Add("mid.example"));
    EXPECT_FALSE(hosts.Add("ALPHA.EXAMPLE"));
    EXPECT_FALSE(hosts.Add(""));
    EXPECT_EQ(hosts.entries(), (std::vector<std::string>{"alpha.example", "mid.example", "zeta.example"}));
}

TEST(HostListTest, LookupIsWholeHostIgnoringCase) {
    HostList hosts;
    hosts.Add("mega.nz");
    EXPECT_TRUE(hosts.Contains("MEGA.nz"));
    EXPECT_FALSE(hosts.Contains("www.mega.nz"));
    EXPECT_FALSE(hosts.Contains("mega.n"));
    EXPECT_FALSE(hosts.Contains(""));
}

TEST(HostTablesTest, FillingGivesTheTablesTheirEntriesEvenTwice) {
    HostList supported;
    HostList unsupported;
    FillSupportedHosts(supported);
    FillUnsupportedHosts(unsupported);
    const auto firstFill = supported.entries();
    FillSupportedHosts(supported);
    FillUnsupportedHosts(unsupported);
    EXPECT_EQ(supported.entries(), firstFill);
    EXPECT_EQ(supported.size(), 10u);
    EXPECT_EQ(unsupported.size(), 2u);
    for (const auto domain : kRapidgatorDomains) {
        EXPECT_TRUE(supported.Contains(domain)) << domain;
    }
    EXPECT_TRUE(supported.Contains("mega.nz"));
    for (const auto& host : unsupported.entries()) {
        EXPECT_FALSE(supported.Contains(host)) << host;
    }
}

TEST(HostTablesTest, ClassifiesHostsAndLinks) {
    const HostTables& tables = DefaultHostTables();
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
        EXPECT_EQ(tables.ClassifyLink(c.link), c.support);
    }
    EXPECT_EQ(tables.Classify("Rg.To"), HostSupport::Supported);
}

TEST(HostTablesTest, IntakeFlagsComeFromTheProcessTables) {
    const std::string unsupportedHost = DefaultHostTables().unsupported().entries().front();
    const THostSupport supported = ClassifyLinkHost("https://Rapidgator.net/file/1");
    const THostSupport unsupported = ClassifyLinkHost("http://" + unsupportedHost + "/x");
    const THostSupport unknown = ClassifyLinkHost("https://example.org/");
    EXPECT_TRUE(supported.Supported && !supported.Unsupported);
    EXPECT_TRUE(!unsupported.Supported && unsupported.Unsupported);
    EXPECT_TRUE(!unknown.Supported && !unknown.Unsupported);
}

} // namespace
} // namespace bvlc
