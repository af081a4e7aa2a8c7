#include "core/check/http/user_agent.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr const char* Site = "https://www.brantevo.example";

TEST(UserAgentTest, PlatformRows) {
    struct Case {
        SystemFacts facts;
        std::string prefix;
    };
    const Case cases[] = {
        {{OsPlatform::Windows, CpuArchitecture::X64, 10, 0}, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) "},
        {{OsPlatform::Windows, CpuArchitecture::Arm, 10, 0}, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) "},
        {{OsPlatform::Windows, CpuArchitecture::X86, 6, 1}, "Mozilla/5.0 (Windows NT 6.1; WOW64) "},
        {{OsPlatform::MacOs, CpuArchitecture::Arm, 14, 2}, "Mozilla/5.0 (Macintosh; Intel Mac OS X 14.2) "},
        {{OsPlatform::Linux, CpuArchitecture::X64, 6, 1}, "Mozilla/5.0 (X11; Linux x86_64) "},
        {{OsPlatform::Linux, CpuArchitecture::Arm, 6, 1}, "Mozilla/5.0 (X11; Linux i686) "},
        {{OsPlatform::Other, CpuArchitecture::X86, 3, 3}, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(buildUserAgent(c.facts, 1, 0, 5, "Brantevo Link Checker", "BvLC", Site),
                  c.prefix + "BvLC/1.0 ( Brantevo Link Checker; " + Site + ")");
    }
}

TEST(UserAgentTest, ReleaseNeverShowsAndZeroIsWrittenPlainly) {
    const SystemFacts linux{OsPlatform::Linux, CpuArchitecture::X64, 6, 1};
    EXPECT_EQ(buildUserAgent(linux, 1, 0, 5, "P", "S", "W"), buildUserAgent(linux, 1, 0, 7, "P", "S", "W"));
    EXPECT_EQ(buildUserAgent(linux, 0, 10, 0, "P", "S", "W"),
              "Mozilla/5.0 (X11; Linux x86_64) S/0.10 ( P; W)");
    EXPECT_EQ(buildUserAgent(linux, 255, 0, 0, "", "S", ""), "Mozilla/5.0 (X11; Linux x86_64) S/255.0 ( ; )");
}

TEST(UserAgentTest, ThisBuildUsesTheLinuxRow) {
    const SystemFacts facts = currentSystemFacts();
    EXPECT_EQ(facts.platform, OsPlatform::Linux);
    EXPECT_TRUE(buildUserAgent(1, 0, 1, "Brantevo Link Checker", "BvLC", Site)
                    .starts_with("Mozilla/5.0 (X11; Linux "));
}

TEST(UserAgentTest, AgentFallsBackToTheProductNameUntilSet) {
    resetUserAgent();
    EXPECT_EQ(getUserAgent(), "Brantevo Link Checker");
    setUserAgentInfo(1, 0, 1, "Brantevo Link Checker", "BvLC", Site);
    EXPECT_EQ(getUserAgent(), buildUserAgent(1, 0, 1, "Brantevo Link Checker", "BvLC", Site));
    resetUserAgent();
}

} // namespace
} // namespace bvlc
