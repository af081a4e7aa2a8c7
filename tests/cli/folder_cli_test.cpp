#include "checker_process.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

using Strings = std::vector<std::string>;

// Pixeldrain's list API on 127.0.0.1 (BVLC_PIXELDRAIN_URL): list L1 holds two parts of an
// archive, the second gone from the host.
class FolderCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = m_api.server();
        http.Get("/api/list/L1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"success":true,"id":"L1","title":"x","files":[)"
                R"({"id":"f1","name":"x.part1.rar","size":1000},{"id":"f2","name":"x.part2.rar","size":2000}]})",
                "application/json");
        });
        http.Get("/u/f1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("file", "application/octet-stream");
        });
        http.Get("/u/f2", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        m_api.start();
        const std::string base = m_api.url("/");
        m_env.set("BVLC_PIXELDRAIN_URL", base.substr(0, base.size() - 1));
    }

    test::NetworkTestEnvironment m_env;
    test::LoopbackServer m_api;
};

TEST_F(FolderCliTest, AFolderLinkIsCheckedAsItsFilesWithTheFolderAsTheirSource) {
    const std::string folder = "https://pixeldrain.com/l/L1";
    const auto result = test::runChecker({"--json", "--packages", "-"}, folder + "\n", m_env.root());
    const Strings lines = result.outLines();
    ASSERT_EQ(lines.size(), 3u) << result.out << result.err;
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["link"], m_api.url("/u/f1"));
    EXPECT_EQ(first["verdict"], "OK");
    EXPECT_EQ(first["source"], (nlohmann::json{{"page", folder}}));
    EXPECT_EQ(first["file_name"], "x.part1.rar") << "the listing's name and size stay";
    EXPECT_EQ(first["file_size"], 1000);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["verdict"], "dead");
    const auto package = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(package["package"], "x.rar");
    EXPECT_EQ(package["package_problem"], "part 2 of 2 dead");
    EXPECT_NE(result.err.find("1 folders listed: 2 files"), std::string::npos) << result.err;
    EXPECT_EQ(result.exitCode, 1);
}

} // namespace
} // namespace bvlc
