#include "checker_process.h"
#include "core/crypto/ed25519_signature.h"
#include "core/update/rule_pack.h"
#include "core/update/update_url.h"
#include "support/fake_availability_api.h"
#include "support/fake_file_host.h"
#include "support/network_isolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using Strings = std::vector<std::string>;

class RulesCliTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file written here counts for the later runs of the same test, so steps that need the
    // folder empty have to come first.
    std::filesystem::path userFolder() const { return m_env.dataHome() / "Brantevo" / "BvLC" / "hosters"; }
    test::ProcessResult Run(const Strings& args, const std::string& input = {}) {
        return test::runChecker(args, input, m_env.root());
    }

    test::NetworkTestEnvironment m_env;
    test::FakeFileHost m_host;
};

TEST_F(RulesCliTest, CheckRulesValidatesEachFileAndNamesThePlaceOfAFault) {
    const auto good = write(m_env.root() / "good.json", m_host.ruleFile());
    const auto bad = write(m_env.root() / "bad.json", "{\"format\": 1, \"hosters\": [{\"name\": \"X\"}]}");
    const auto broken = write(m_env.root() / "broken.json", "{\n  \"format\": 1,\n  oops\n}");

    const auto result = Run({"--check-rules", good.string(), bad.string(), broken.string()});
    // One bad file is enough for status 2, but the good one is still reported on standard output.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, good.string() + ": valid, 2 hosters\n");
    EXPECT_NE(result.err.find("bvlc-check: " + bad.string() + ": /hosters/0: missing key \"hosts\"\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("bvlc-check: " + broken.string() + ": line 3, column 3: syntax error"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Run({"--check-rules", good.string()}).exitCode, 0);
    // Without files: the built-in rules and the user's folder.
    EXPECT_EQ(Run({"--check-rules"}).exitCode, 0);
    // Valid JSON, but an array where an object is needed, so the path named is the root, "/".
    write(userFolder() / "mine.json", "[]");
    const auto withBadUserFile = Run({"--check-rules"});
    EXPECT_EQ(withBadUserFile.exitCode, 2);
    EXPECT_NE(withBadUserFile.err.find("mine.json: /: must be an object"), std::string::npos)
        << withBadUserFile.err;
}

TEST_F(RulesCliTest, CheckRulesChecksAndNamesTheRulesFilesToo) {
    const auto good = write(m_env.root() / "good.json", m_host.ruleFile());
    const auto broken = write(m_env.root() / "broken.json", "{\n  \"format\": 1,\n  oops\n}");
    const auto result = Run({"--rules", good.string(), "--rules", broken.string(), "--check-rules"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("bvlc-check: " + broken.string() + ": line 3, column 3: syntax error"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find(good.string() + ": valid, 2 hosters\n"), std::string::npos) << result.out;
    EXPECT_EQ(Run({"--rules", good.string(), "--check-rules"}).exitCode, 0);
}

TEST_F(RulesCliTest, RuleFilesFromTheUserFolderAndFromOptionsChangeTheVerdicts) {
    const std::string links = m_host.url("/file/deleted") + "\n" + m_host.url("/file/alive") + "\n";
    // Without a rule for the host only the HTTP status counts, and the page of the deleted file
    // answers 200 as well.
    const auto plain = Run({"-"}, links);
    EXPECT_EQ(plain.outLines(), (Strings{"200\tOK\tunknown\t" + m_host.url("/file/deleted"),
                                         "200\tOK\tunknown\t" + m_host.url("/file/alive")}));
    EXPECT_EQ(plain.exitCode, 0);

    const auto rules = write(m_env.root() / "fake.json", m_host.ruleFile());
    const auto broken = write(m_env.root() / "broken.json", "{");
    // The broken file comes first, which shows that skipping it does not keep the next one from
    // being used. Status 1 comes from the dead link; unlike under --check-rules, the faulty rule
    // file does not raise it to 2.
    const auto given = Run({"--rules", broken.string(), "--rules", rules.string(), "-"}, links);
    const Strings judged{"200\tdead — deleted\tsupported\t" + m_host.url("/file/deleted"),
                         "200\tOK\tsupported\t" + m_host.url("/file/alive")};
    EXPECT_EQ(given.outLines(), judged);
    EXPECT_EQ(given.exitCode, 1);
    EXPECT_NE(given.err.find(broken.string() + ": line 1, column 2:"), std::string::npos) << given.err;
    EXPECT_NE(given.err.find("(file skipped)"), std::string::npos);

    write(userFolder() / "fake.json", m_host.ruleFile());
    // The same verdicts without --rules: the file is now found in the user's folder.
    EXPECT_EQ(Run({"-"}, links).outLines(), judged);
}

TEST_F(RulesCliTest, TestRulesSaysWhichSamplesNoLongerHold) {
    const auto rules = write(m_env.root() / "fake.json", m_host.ruleFile());
    const auto result = Run({"--rules", rules.string(), "--test-rules", "Fake Files"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.outLines(),
              (Strings{"Fake Files: holds: " + m_host.url("/file/alive") + " is OK",
                       "Fake Files: holds: " + m_host.url("/file/deleted") + " is dead (deleted)",
                       "Fake Files: holds: " + m_host.url("/file/premium") + " is unavailable (premium-only)",
                       "Fake Files: NO LONGER HOLDS: " + m_host.url("/file/unknown") +
                           " should be OK, is unknown status (page-not-recognised) (Fake Files: page not "
                           "recognised \u2014 status 200, " +
                           m_host.url("/file/unknown") + " (rules confirmed the tests' own pages))"}));
    EXPECT_NE(result.err.find("4 samples, 1 no longer hold"), std::string::npos) << result.err;
    EXPECT_EQ(Run({"--test-rules", "No Such Hoster"}).exitCode, 2);
}

// A sample is a link like any other: the address rules apply, and only the hoster's own hosts are
// asked, so that a rule file cannot make the test reach into the local network elsewhere.
TEST_F(RulesCliTest, TestRulesObeysNoPrivateAndAsksOnlyTheHostersOwnHosts) {
    const std::string offHost = "http://127.0.0.1:" + std::to_string(m_host.port()) + "/file/alive";
    std::string text = m_host.ruleFile();
    const std::string firstSample = "\"samples\": [";
    text.insert(text.find(firstSample) + firstSample.size(),
                "{\"link\": \"" + offHost + "\", \"then\": \"ok\"},");
    const auto rules = write(m_env.root() / "fake.json", text);

    const auto refused = Run({"--rules", rules.string(), "--no-private", "--test-rules", "Fake Files"});
    EXPECT_EQ(refused.exitCode, 1);
    const Strings lines = refused.outLines();
    ASSERT_EQ(lines.size(), 5u) << refused.out;
    EXPECT_EQ(lines[0], "Fake Files: NOT TESTED: " + offHost + " is not on the hoster's hosts");
    EXPECT_EQ(lines[1].rfind("Fake Files: NO LONGER HOLDS: " + m_host.url("/file/alive") +
                                 " should be OK, is blocked (private-address)",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(m_host.pageRequests(), 0u);

    const auto allowed = Run({"--rules", rules.string(), "--test-rules", "Fake Files"});
    EXPECT_EQ(allowed.outLines().at(0), lines[0]);
    EXPECT_EQ(allowed.outLines().at(1), "Fake Files: holds: " + m_host.url("/file/alive") + " is OK");
    EXPECT_NE(allowed.err.find("5 samples, 2 no longer hold"), std::string::npos) << allowed.err;
}

TEST_F(RulesCliTest, ApiHostersAreValidatedAndTheirSamplesAskedInBatches) {
    test::FakeAvailabilityApi api;
    api.setOnline("up1", "clip.mp4", 1234567);
    api.setOnline("up2", "album.zip", 42);
    api.setOffline("gone1");
    const auto rules = write(m_env.root() / "api.json", api.ruleFile());
    const auto checked = Run({"--check-rules", rules.string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.out, rules.string() + ": valid, 3 hosters\n");

    const auto result = Run({"--rules", rules.string(), "--test-rules", "Batch API"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.outLines(),
              (Strings{"Batch API: holds: http://batch.fake.example/f/up1 is OK",
                       "Batch API: holds: http://batch.fake.example/f/gone1 is dead (deleted)",
                       "Batch API: NO LONGER HOLDS: http://batch.fake.example/f/up2 should be dead, is OK "
                       "(Batch API: file found \u2014 answer says "
                       "'\"status\":\"online\",\"name\":\"album.zip\",\"size\":42' (rules unconfirmed))"}));
    // The two calls run at once, so either may reach the server first.
    std::vector<Strings> calls = api.calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<Strings>{{"up1", "gone1"}, {"up2"}}));
}

} // namespace
} // namespace bvlc

namespace bvlc {
namespace {

TEST(RulesInfoCliTest, RulesInfoListsEveryHosterWithItsOriginAndTheKeptPackIsUsed) {
    test::NetworkTestEnvironment env;
    const Ed25519KeyPair maker = *makeEd25519KeyPair();
    env.set("BVLC_RULE_PACK_KEY", hexText(maker.publicKey));
    const std::filesystem::path data = env.dataHome() / "Brantevo" / "BvLC";
    std::filesystem::create_directories(data / "hosters");
    std::ofstream(data / RulePackFileName, std::ios::binary) << *makeRulePack(
        4, "2027-01-02",
        R"({"format": 1, "hosters": [{"name": "Rapidgator", "hosts": ["rapidgator.net"], "confirmed": "2027-01-02",
            "rules": [{"when": {"status": 404}, "then": "dead", "reason": "deleted"}]}]})",
        maker.privateKey);
    std::ofstream(data / "hosters" / "mine.json")
        << R"({"format": 1, "hosters": [{"name": "Mine", "hosts": ["mine.example"], "rules": [{"when": {}, "then": "ok"}]}]})";

    const test::ProcessResult listed = test::runChecker({"--rules-info"}, {}, env.root());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(listed.out.starts_with("name\thosts\tcheck\tconfirmed\torigin\n")) << listed.out;
    for (const std::string line :
         {"Rapidgator\trapidgator.net\thead\t2027-01-02\trule pack 4 of 2027-01-02\n",
          "Zippyshare\tzippyshare.com *.zippyshare.com\tclosed on 2023-03-31\t",
          "\tfamily XFileSharing, mass check (50 per call)\t", "Pixeldrain\t",
          "Mine\tmine.example\thead\t-\tuser file "})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line;
    // --check-rules counts the kept pack's hosters among those loaded and names the pack.
    const test::ProcessResult checked = test::runChecker({"--check-rules"}, {}, env.root());
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_TRUE(checked.out.ends_with(" hosters loaded, 1 from rule pack 4 of 2027-01-02\n")) << checked.out;

    // The same pack under another key is refused once, and the built-in Rapidgator stays.
    env.set("BVLC_RULE_PACK_KEY", hexText(makeEd25519KeyPair()->publicKey));
    const test::ProcessResult refused = test::runChecker({"--rules-info"}, {}, env.root());
    EXPECT_EQ(refused.err,
              "bvlc-check: Kept rule pack refused: not signed with the program's key; the built-in "
              "rules stay in use\n");
    EXPECT_EQ(refused.out.find("rule pack 4"), std::string::npos);
    EXPECT_NE(refused.out.find("Rapidgator\trapidgator.net *.rapidgator.net"), std::string::npos);
    const test::ProcessResult checkRefused = test::runChecker({"--check-rules"}, {}, env.root());
    EXPECT_EQ(checkRefused.exitCode, 2);
    EXPECT_EQ(checkRefused.err, refused.err);
    EXPECT_TRUE(checkRefused.out.ends_with(" hosters loaded\n")) << checkRefused.out;
}

} // namespace
} // namespace bvlc
