#include "core/log/system_report.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bvlc {
namespace {

using Lines = std::vector<std::string>;

SystemReportFacts factsWith(std::string adapters, std::uint32_t connectivity) {
    SystemReportFacts facts;
    facts.graphicsAdapterText = [adapters] { return adapters; };
    facts.networkConnectivity = [connectivity] { return connectivity; };
    return facts;
}

TEST(SystemReport, WritesEveryStepInOrder) {
    auto facts = factsWith("Intel [8086:46a6] (card0) i915\r\nNVIDIA [10de:2484] (card1) nvidia", 0x40 | 0x2);
    facts.screen = ScreenFacts{2560, 1440, 32, 144};
    facts.styleServiceAvailable = true;
    facts.styleServiceEnabled = true;
    test::LogCapture log;

    logSystemReport(facts);

    EXPECT_EQ(log.text(),
              "info|Graphic card:Intel [8086:46a6] (card0) i915\r\nNVIDIA [10de:2484] (card1) nvidia\n"
              "info|Resolution: 2560 x 1440 (32Bit) 144 DPI\n"
              "info|Style service: available and enabled\n"
              "info|Network: IPV6 no traffic\n"
              "info|Network: IPV4 internet\n");
}

TEST(SystemReport, WithoutAdaptersScreenOrNetwork) {
    test::LogCapture log;
    logSystemReport(factsWith("", 0));
    EXPECT_EQ(log.lines(), (Lines{"info|Graphic card:", "info|Style service: not available and disabled"}));
}

TEST(SystemReport, StyleServiceTexts) {
    const std::tuple<bool, bool, std::string> cases[] = {
        {true, true, "Style service: available and enabled"},
        {true, false, "Style service: available but disabled"},
        {false, true, "Style service: not available but enabled"},
        {false, false, "Style service: not available and disabled"},
    };
    for (const auto& [available, enabled, expected] : cases) {
        auto facts = factsWith("", 0);
        facts.styleServiceAvailable = available;
        facts.styleServiceEnabled = enabled;
        test::LogCapture log;
        logSystemReport(facts);
        EXPECT_EQ(log.lines().at(1), "info|" + expected);
    }
}

TEST(SystemReport, EveryNetworkFlagInItsOrder) {
    test::LogCapture log;
    logSystemReport(factsWith("", 0xFFFFFFFF));
    const Lines lines = log.lines();
    EXPECT_EQ(
        Lines(lines.begin() + 2, lines.end()),
        (Lines{"info|Network: IPV4 no traffic", "info|Network: IPV6 no traffic", "info|Network: IPV4 subnet",
               "info|Network: IPV4 localnetwork", "info|Network: IPV4 internet", "info|Network: IPV6 subnet",
               "info|Network: IPV6 localnetwork", "info|Network: IPV6 internet"}));
}

TEST(SystemReport, AFailingStepBecomesAnErrorEntryAndTheReportGoesOn) {
    SystemReportFacts facts;
    facts.graphicsAdapterText = []() -> std::string { throw std::runtime_error("no adapters today"); };
    facts.networkConnectivity = []() -> std::uint32_t {
        throw std::runtime_error("network list unavailable");
    };
    facts.screen = ScreenFacts{800, 600, 24, 96};
    test::LogCapture log;

    logSystemReport(facts);

    EXPECT_EQ(log.lines(),
              (Lines{"error|no adapters today", "info|Resolution: 800 x 600 (24Bit) 96 DPI",
                     "info|Style service: not available and disabled", "error|network list unavailable"}));
}

} // namespace
} // namespace bvlc
