#include "core/results/result_json.h"

#include "results_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bvlc {
namespace {

LinkItem testRow(std::int32_t result, FailureCause cause = FailureCause::None) {
    return test::resultRow("https://example.com/file", result, cause);
}

TEST(ResultJson, CarriesTheCauseOnlyWhenThereIsOne) {
    const auto failed =
        nlohmann::json::parse(resultJsonLine(testRow(link_status::NoResponse, FailureCause::TimedOut)));
    EXPECT_EQ(failed.at("error"), "timed_out");
    EXPECT_EQ(failed.at("status"), -3);
    EXPECT_EQ(failed.at("verdict"), "timed out");

    const auto ok = nlohmann::json::parse(resultJsonLine(testRow(200)));
    EXPECT_FALSE(ok.contains("error"));
    EXPECT_EQ(ok.at("link"), "https://example.com/file");
    EXPECT_EQ(ok.at("host_support"), "unknown");
}

std::vector<std::string> keysOf(const LinkItem& item) {
    const auto line = nlohmann::ordered_json::parse(resultJsonLine(item));
    std::vector<std::string> keys;
    for (const auto& [key, value] : line.items())
        keys.push_back(key);
    return keys;
}

// The table the help lists its keys from is the lines' own: every key a line may have, in order.
TEST(ResultJson, TheKeyTableHoldsEveryKeyALineHasInItsOrder) {
    LinkItem full = testRow(link_status::NoResponse, FailureCause::TimedOut);
    full.redirects = std::vector<RedirectHop>{RedirectHop{301, "https://example.com/next"}};
    full.source.file = "links.txt";
    std::vector<std::string> all;
    std::vector<std::string> always;
    for (const ResultJsonKey& key : ResultJsonKeys) {
        all.emplace_back(key.name);
        if (key.presence == JsonKeyPresence::Always)
            always.emplace_back(key.name);
    }
    EXPECT_EQ(keysOf(full), all);
    EXPECT_EQ(keysOf(testRow(200)), always);
}

TEST(ResultJson, CarriesWhatTheHostersRulesFound) {
    LinkItem item = testRow(200);
    item.decidedVerdict = LinkVerdict::Dead;
    item.reason = "abuse";
    item.evidence = "body: DMCA notice";
    item.fileName = "clip.mp4";
    item.fileSize = 734003200;
    item.hoster = "Example Files";
    const auto decided = nlohmann::ordered_json::parse(resultJsonLine(item));
    std::vector<std::string> keys;
    for (const auto& [key, value] : decided.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"link", "status", "http_status", "verdict", "host_support",
                                              "file_size", "reason", "evidence", "file_name", "hoster"}));
    EXPECT_EQ(decided.at("verdict"), "dead");
    EXPECT_EQ(decided.at("reason"), "abuse");
    EXPECT_EQ(decided.at("evidence"), "body: DMCA notice");
    EXPECT_EQ(decided.at("file_name"), "clip.mp4");
    EXPECT_EQ(decided.at("file_size"), 734003200);
    EXPECT_EQ(decided.at("hoster"), "Example Files");

    const auto plain = nlohmann::json::parse(resultJsonLine(testRow(200)));
    for (const char* key : {"reason", "evidence", "file_name", "hoster"})
        EXPECT_EQ(plain.at(key), "") << key << " is there, empty, when nothing is known";
}

// A page wins over a file: a link taken from a web page names the page alone.
TEST(ResultJson, SaysWhereTheLinkWasReadWhenThatIsKnown) {
    struct Case {
        LinkSource source;
        const char* expected; // the source key's value, or nothing when it is left out
    };
    const Case cases[] = {
        {{}, nullptr},
        {{"links.txt", 3, 7, ""}, R"({"file":"links.txt","line":3,"column":7})"},
        {{"-", 1, 1, ""}, R"({"file":"-","line":1,"column":1})"},
        {{"", 0, 0, "https://forum.example/t/1"}, R"({"page":"https://forum.example/t/1"})"},
        {{"links.txt", 3, 7, "https://forum.example/t/1"}, R"({"page":"https://forum.example/t/1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "none");
        LinkItem item = testRow(200);
        item.source = c.source;
        const auto object = nlohmann::json::parse(resultJsonLine(item));
        if (c.expected)
            EXPECT_EQ(object.at("source"), nlohmann::json::parse(c.expected));
        else
            EXPECT_FALSE(object.contains("source"));
    }
}

TEST(ResultJson, StaysValidForLinksWithControlAndNonUtf8Bytes) {
    LinkItem item = testRow(0);
    item.link = "http://127.0.0.1/\x01\xff\"";
    const std::string line = resultJsonLine(item);
    EXPECT_EQ(line.find('\x01'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(line).at("link"), "http://127.0.0.1/\x01\xEF\xBF\xBD\"");
}

} // namespace
} // namespace bvlc
