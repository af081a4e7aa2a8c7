#include "core/check/hosters/hoster_rule_set.h"
#include "core/update/rule_pack.h"
#include "core/update/rule_pack_loading.h"
#include "core/update/rule_pack_store.h"
#include "support/file_text.h"
#include "support/log_capture.h"
#include "support/network_isolation.h"
#include "support/served_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

namespace bvlc {
namespace {

// A pack's rules: a hoster of its own, and one that replaces the built-in Rapidgator.
std::string packRules(const std::string& mark) {
    return R"({"format": 1, "hosters": [
      {"name": "Pack Files", "hosts": ["pack.example"], "confirmed": "2027-01-02",
       "rules": [{"when": {"status": 404}, "then": "dead", "reason": "deleted"}]},
      {"name": "Rapidgator", "hosts": ["rapidgator.net"], "note": ")" +
           mark + R"(", "rules": [{"when": {"status": 404}, "then": "dead", "reason": "deleted"}]}]})";
}

class RulePackTest : public ::testing::Test {
protected:
    std::string pack(std::uint64_t version, const std::string& rules = packRules("pack")) const {
        return *makeRulePack(version, "2027-01-03", rules, m_maker.privateKey);
    }
    std::string replaced(std::string text, const std::string& from, const std::string& to) const {
        text.replace(text.find(from), from.size(), to);
        return text;
    }
    void keep(const std::string& bytes) const { std::ofstream(m_kept, std::ios::binary) << bytes; }

    test::NetworkTestEnvironment m_env;
    Ed25519KeyPair m_maker = *makeEd25519KeyPair();
    Ed25519KeyPair m_stranger = *makeEd25519KeyPair();
    std::filesystem::path m_kept = keptRulePackPath(m_env.root().string());
};

TEST_F(RulePackTest, ASignedPackReadsBackWithItsVersionDateAndRules) {
    const RulePackResult read = readRulePack(pack(7), m_maker.publicKey);
    ASSERT_TRUE(read.pack) << rulePackRefusalWords(*read.refusal);
    EXPECT_EQ(read.pack->version, 7u);
    EXPECT_EQ(read.pack->date, "2027-01-03");
    EXPECT_NE(read.pack->rulesText.find("Pack Files"), std::string::npos);
    EXPECT_EQ(rulePackName(*read.pack), "rule pack 7 of 2027-01-03");
}

TEST_F(RulePackTest, APackThatIsNotWhatTheMakerSignedIsRefusedWithItsReason) {
    const std::string good = pack(3);
    const std::string signatureLine =
        good.substr(good.find("signature "), good.find('\n', 20) - good.find("signature ") + 1);
    struct Case {
        std::string name;
        std::string bytes;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"too big", good + std::string(MaxRulePackBytes, ' '), "larger than 4 MiB"},
        {"not signed", replaced(good, signatureLine, ""), "not signed"},
        {"a damaged signature line", replaced(good, "signature ", "signature zz"),
         "not signed: its signature line is damaged"},
        {"signed by another key", *makeRulePack(3, "2027-01-03", packRules("x"), m_stranger.privateKey),
         "not signed with the program's key"},
        {"changed after signing", replaced(good, "Pack Files", "Pack Filez"),
         "not signed with the program's key"},
        {"not a pack", "<html>Not found</html>", "damaged: not a rule pack"},
        {"signed rules that do not load",
         *makeRulePack(3, "2027-01-03",
                       R"({"format": 1, "hosters": [{"name": "X", "hosts": ["x"], "rules": []}]})",
                       m_maker.privateKey),
         "damaged: rule pack 3 of 2027-01-03: /hosters/0/rules: must be a list of rules"},
        {"a bad date", *makeRulePack(3, "3 January", packRules("x"), m_maker.privateKey),
         "damaged: no date (written 2027-01-03)"},
        {"version 0", *makeRulePack(0, "2027-01-03", packRules("x"), m_maker.privateKey),
         "damaged: no version (a whole number from 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RulePackResult read = readRulePack(c.bytes, m_maker.publicKey);
        EXPECT_FALSE(read.pack);
        ASSERT_TRUE(read.refusal);
        EXPECT_EQ(rulePackRefusalWords(*read.refusal), c.refusal);
    }
}

TEST_F(RulePackTest, ANewerPackIsKeptAnOlderOrBadOneIsRefusedOnceAndTheKeptOneStays) {
    test::LogCapture log;
    const RulePackUpdate first = takeRulePack(pack(3), m_kept, m_maker.publicKey);
    ASSERT_EQ(first.outcome, RulePackUpdate::Outcome::Taken);
    EXPECT_EQ(first.pack->version, 3u);
    EXPECT_EQ(test::readWholeFile(m_kept), pack(3));

    EXPECT_EQ(takeRulePack(pack(3), m_kept, m_maker.publicKey).outcome, RulePackUpdate::Outcome::Unchanged);

    const RulePackUpdate older = takeRulePack(pack(2), m_kept, m_maker.publicKey);
    EXPECT_EQ(older.outcome, RulePackUpdate::Outcome::Refused);
    EXPECT_EQ(
        older.message,
        "Rule pack refused: version 2 is older than version 3; the rule pack 3 of 2027-01-03 stays in use");
    const RulePackUpdate stranger = takeRulePack(
        *makeRulePack(9, "2027-01-03", packRules("x"), m_stranger.privateKey), m_kept, m_maker.publicKey);
    EXPECT_EQ(stranger.outcome, RulePackUpdate::Outcome::Refused);
    EXPECT_EQ(
        stranger.message,
        "Rule pack refused: not signed with the program's key; the rule pack 3 of 2027-01-03 stays in use");
    EXPECT_EQ(test::readWholeFile(m_kept), pack(3));
    std::size_t refusals = 0;
    for (const std::string& line : log.lines())
        refusals += line.starts_with("error|Rule pack refused: ") ? 1 : 0;
    EXPECT_EQ(refusals, 2u);

    const RulePackUpdate newer = takeRulePack(pack(4), m_kept, m_maker.publicKey);
    EXPECT_EQ(newer.outcome, RulePackUpdate::Outcome::Taken);
    EXPECT_EQ(test::readWholeFile(m_kept), pack(4));
}

TEST_F(RulePackTest, ARefusalWithoutAKeptPackLeavesTheBuiltInRules) {
    test::LogCapture log;
    const RulePackUpdate update = takeRulePack("BVLC rule pack 1\n{}", m_kept, m_maker.publicKey);
    EXPECT_EQ(update.message, "Rule pack refused: not signed; the built-in rules stay in use");
    EXPECT_FALSE(std::filesystem::exists(m_kept));
}

TEST_F(RulePackTest, APackServedFromALoopbackServerIsTakenKeptAndUsedBeforeTheUsersFiles) {
    test::LogCapture log;
    test::LoopbackServer server;
    std::atomic<int> requests = 0;
    const std::string served = pack(5);
    test::serveFile(server, "/LCrules.pack", {served.begin(), served.end()}, requests);
    server.server().Get("/missing.pack",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.start();
    const RulePackUpdate update =
        fetchRulePack(server.url("/LCrules.pack"), m_kept, m_maker.publicKey, inetUpdateDownloader());
    ASSERT_EQ(update.outcome, RulePackUpdate::Outcome::Taken) << update.message;
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(
        fetchRulePack(server.url("/missing.pack"), m_kept, m_maker.publicKey, inetUpdateDownloader()).outcome,
        RulePackUpdate::Outcome::NotFetched);

    // A user file of the same name still comes last.
    std::filesystem::create_directories(userRulesFolder(m_env.root().string()));
    std::ofstream(userRulesFolder(m_env.root().string()) / "mine.json")
        << R"({"format": 1, "hosters": [{"name": "Pack Files", "hosts": ["pack.example"], "note": "mine",
              "rules": [{"when": {}, "then": "ok"}]}]})";
    const PackedRuleLoad load = loadHosterRulesWithPack(m_env.root().string(), {}, m_maker.publicKey);
    ASSERT_TRUE(load.pack);
    EXPECT_EQ(load.pack->version, 5u);
    EXPECT_FALSE(load.refusal);
    EXPECT_TRUE(load.loaded.errors.empty());
    const Hoster* rapidgator = load.loaded.rules->findForHost("rapidgator.net");
    ASSERT_NE(rapidgator, nullptr);
    EXPECT_EQ(rapidgator->source, "rule pack 5 of 2027-01-03");
    EXPECT_EQ(rapidgator->rules.size(), 1u);
    const Hoster* own = load.loaded.rules->findForHost("pack.example");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->source.find("mine.json"), std::string::npos);

    // A kept pack that was changed since is refused at the next start: the built-in rules stay.
    keep(replaced(served, "Pack Files", "Pack Filez"));
    const PackedRuleLoad changed = loadHosterRulesWithPack(m_env.root().string(), {}, m_maker.publicKey);
    EXPECT_FALSE(changed.pack);
    ASSERT_TRUE(changed.refusal);
    EXPECT_EQ(rulePackRefusalMessage(*changed.refusal),
              "Kept rule pack refused: not signed with the program's key; the built-in rules stay in use");
    EXPECT_NE(changed.loaded.rules->findForHost("rapidgator.net")->source, "rule pack 5 of 2027-01-03");
}

} // namespace
} // namespace bvlc
