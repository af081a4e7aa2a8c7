#include "core/results/result_json.h"

#include "results_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bvlc {
namespace {

TLinkItem Row(std::int32_t result, TFailureCause cause = TFailureCause::None) {
    return test::ResultRow("https://example.com/file", result, cause);
}

TEST(ResultJson, CarriesTheCauseOnlyWhenThereIsOne) {
    const auto failed =
        nlohmann::json::parse(ResultJsonLine(Row(link_status::NoResponse, TFailureCause::TimedOut)));
    EXPECT_EQ(failed.at("error"), "timed_out");
    EXPECT_EQ(failed.at("status"), -3);
    EXPECT_EQ(failed.at("verdict"), "timed out");

    const auto ok = nlohmann::json::parse(ResultJsonLine(Row(200)));
    EXPECT_FALSE(ok.contains("error"));
    EXPECT_EQ(ok.at("link"), "https://example.com/file");
    EXPECT_EQ(ok.at("host_support"), "unknown");
}

TEST(ResultJson, CarriesWhatTheHostersRulesFound) {
    TLinkItem item = Row(200);
    item.DecidedVerdict = TLinkVerdict::Dead;
    item.Reason = "abuse";
    item.Evidence = "body: DMCA notice";
    item.FileName = "clip.mp4";
    item.FileSize = 734003200;
    item.Hoster = "Example Files";
    const auto decided = nlohmann::ordered_json::parse(ResultJsonLine(item));
    std::vector<std::string> keys;
    for (const auto& [key, value] : decided.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"link", "status", "verdict", "host_support", "file_size",
                                              "reason", "evidence", "file_name", "hoster"}));
    EXPECT_EQ(decided.at("verdict"), "dead");
    EXPECT_EQ(decided.at("reason"), "abuse");
    EXPECT_EQ(decided.at("evidence"), "body: DMCA notice");
    EXPECT_EQ(decided.at("file_name"), "clip.mp4");
    EXPECT_EQ(decided.at("file_size"), 734003200);
    EXPECT_EQ(decided.at("hoster"), "Example Files");

    const auto plain = nlohmann::json::parse(ResultJsonLine(Row(200)));
    for (const char* key : {"reason", "evidence", "file_name", "hoster"})
        EXPECT_EQ(plain.at(key), "") << key << " is there, empty, when nothing is known";
}

TEST(ResultJson, StaysValidForLinksWithControlAndNonUtf8Bytes) {
    TLinkItem item = Row(0);
    item.Link = "http://127.0.0.1/\x01\xff\"";
    const std::string line = ResultJsonLine(item);
    EXPECT_EQ(line.find('\x01'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(line).at("link"), "http://127.0.0.1/\x01\xEF\xBF\xBD\"");
}

} // namespace
} // namespace bvlc
