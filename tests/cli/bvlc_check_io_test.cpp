/*
 * Runs the checker as a separate process and tests its handling of input, output and log files.
 * The cases feed it links to a port that refuses connections, redirect or close its standard
 * output, and then compare exit status, error text and files left behind. Status 2 stands for
 * output or a log that could not be written, status 1 for a completed run with a link that is not
 * OK. Files are created below the fixture's own root.
 */
#include "checker_process.h"
#include "support/network_isolation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::string_literals;

// Nothing listens on port 1, so each link is answered at once, without a test server.
const std::string LinkA = "http://127.0.0.1:1/a";
// The second link differs only in its last letter, so a comparison of line endings can tell the
// two apart.
const std::string LinkB = "http://127.0.0.1:1/b";

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool hasLineEndingWith(const std::vector<std::string>& lines, const std::string& link) {
    for (const std::string& line : lines) {
        // The length test must come first: for a shorter line the unsigned subtraction would wrap
        // round and compare would throw. With the 20 characters of LinkA, a line of 25 is compared
        // from position 5.
        if (line.size() >= link.size() && line.compare(line.size() - link.size(), link.size(), link) == 0)
            return true;
    }
    return false;
}

class BvlcCheckIoTest : public ::testing::Test {
protected:
    test::NetworkTestEnvironment m_env; // no proxies: the refused port answers at once
};

TEST_F(BvlcCheckIoTest, ResultsThatCannotBeWrittenEndTheRunWithStatusTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string redirection;
    };
    // Two ways to fail: /dev/full accepts the open but refuses the data with "no space left",
    // while >&- starts the process without any standard output. Help and JSON are included because
    // they must report the failure too.
    const Case cases[] = {
        {"full device", {"-"}, ">/dev/full"},
        {"closed", {"-"}, ">&-"},
        {"help on a full device", {"--help"}, ">/dev/full"},
        {"json on a closed output", {"--json", "-"}, ">&-"},
    };
    for (const Case& c : cases) {
        const auto result =
            test::runCheckerWithOutput(c.args, LinkA + "\n" + LinkB + "\n", c.redirection, m_env.root());
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_NE(result.err.find("cannot write to standard output"), std::string::npos)
            << c.name << result.err;
    }
}

TEST_F(BvlcCheckIoTest, AClosedOutputNeverSendsResultsIntoTheLogFile) {
    const auto log = m_env.root() / "check.log";
    // With descriptor 1 closed, the next file a process opens gets that lowest free number. A log
    // opened that way would become standard output and receive the results.
    const auto result =
        test::runCheckerWithOutput({"--log", log.string(), "-"}, LinkA + "\n", ">&-", m_env.root());
    EXPECT_EQ(result.exitCode, 2);
    const std::string logText = fileText(log);
    // Shows that the log was really written; an empty file would pass the next check for the wrong
    // reason.
    EXPECT_NE(logText.find("Link check:"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("\tunknown\t"), std::string::npos) << logText; // a result line's field
}

TEST_F(BvlcCheckIoTest, ALogThatCannotBeWrittenIsAnError) {
    const auto missingFolder = m_env.root() / "no-such-folder";
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"missing folder", (missingFolder / "check.log").string(), "No such file or directory"},
        {"full device", "/dev/full", "cannot write to the log file"},
    };
    // The first case fails when the log is opened, the second only when data is written to it, so
    // both points have to be checked by the program.
    for (const auto& c : cases) {
        const auto result = test::runChecker({"--log", c.file, "-"}, LinkA + "\n", m_env.root());
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result.err;
    }
    // The checker must not create the missing folder in order to make the log path work.
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST_F(BvlcCheckIoTest, InputIsDecodedLikeADroppedFile) {
    // LinkA and a line feed, low byte first. The s suffix keeps the zero bytes, at which a plain C
    // string would end. Before a digit the zero is written \000, because an octal escape takes up
    // to three digits: "\01" would be the single byte 1.
    const std::string utf16le =
        "\xFF\xFE"s + "h\0t\0t\0p\0:\0/\0/\0001\0002\0007\0.\0000\0.\0000\0.\0001\0:\0001\0/\0a\0\n\0"s;
    // The same text with the high byte first, so the zero comes before each character.
    const std::string utf16be =
        "\xFE\xFF"s + "\0h\0t\0t\0p\0:\0/\0/\0001\0002\0007\0.\0000\0.\0000\0.\0001\0:\0001\0/\0a\0\n"s;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 mark before the first link", "\xEF\xBB\xBF" + LinkA + "\n"},
        {"UTF-16 little-endian", utf16le},
        {"UTF-16 big-endian", utf16be},
    };
    for (const auto& c : cases) {
        const auto file = m_env.root() / "links.txt";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the checker starts. Opening it also empties the file left by the previous case.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const auto result = test::runChecker({file.string()}, "", m_env.root());
        EXPECT_EQ(result.outLines().size(), 1u) << c.name << ": " << result.out;
        // The link must come back in plain form, with no byte-order mark or zero bytes left in it.
        EXPECT_TRUE(hasLineEndingWith(result.outLines(), LinkA)) << c.name << ": " << result.out;
        EXPECT_EQ(result.exitCode, 1) << c.name; // the link is not OK, and not silently missing
    }
}

} // namespace
} // namespace bvlc
