#include "core/update/rule_pack.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace bvlc {
namespace {

// Runs the tool with a time bound, its standard output into `out`; returns its exit status.
int runTool(const std::string& arguments, const std::filesystem::path& out) {
    const std::string command = std::string("timeout 60 ") + BVLC_MAKE_RULE_PACK_EXE + " " + arguments +
                                " >" + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MakeRulePackTool, MakesAKeyAndAPackThatTheProgramTakesWithThatKeyOnly) {
    test::TempEnvironment env;
    const auto dir = env.root();
    const auto key = dir / "maker.key";
    ASSERT_EQ(runTool("--new-key " + key.string(), dir / "public.txt"), 0);
    std::string publicHex = test::readWholeFile(dir / "public.txt");
    publicHex.pop_back();
    const auto publicKey = bytesOfHex<Ed25519KeyBytes>(publicHex);
    ASSERT_TRUE(publicKey) << publicHex;
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    EXPECT_NE(runTool("--new-key " + key.string(), dir / "again.txt"), 0); // a key is never overwritten

    std::ofstream(dir / "rules.json")
        << R"({"format": 1, "hosters": [{"name": "Tool Files", "hosts": ["tool.example"],
              "rules": [{"when": {"status": 404}, "then": "dead", "reason": "deleted"}]}]})";
    const auto pack = dir / "LCrules.pack";
    ASSERT_EQ(runTool("--key " + key.string() + " --version 12 --date 2027-01-03 --out " + pack.string() +
                          " " + (dir / "rules.json").string(),
                      dir / "made.txt"),
              0)
        << test::readWholeFile(dir / "made.txt");
    const RulePackResult read = readRulePack(test::readWholeFile(pack), *publicKey);
    ASSERT_TRUE(read.pack) << rulePackRefusalWords(*read.refusal);
    EXPECT_EQ(read.pack->version, 12u);
    EXPECT_FALSE(readRulePack(test::readWholeFile(pack), makeEd25519KeyPair()->publicKey).pack);

    // Rules the program would refuse make no pack.
    std::ofstream(dir / "bad.json") << R"({"format": 1, "hosters": [{"name": "X"}]})";
    EXPECT_EQ(runTool("--key " + key.string() + " --version 13 --date 2027-01-03 --out " +
                          (dir / "bad.pack").string() + " " + (dir / "bad.json").string(),
                      dir / "bad.txt"),
              2);
    EXPECT_NE(test::readWholeFile(dir / "bad.txt").find("the program would refuse this pack: damaged"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.pack"));
}

} // namespace
} // namespace bvlc
