#include "checker_process.h"
#include "core/check/failure_cause.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/intake/link_file.h"
#include "core/results/result_json.h"
#include "support/file_text.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {
namespace {

using Strings = std::vector<std::string>;

// A loopback server with one path per kind of answer.
class LinkServer {
public:
    LinkServer() {
        auto& http = m_server.server();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("fine", "text/plain");
        });
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            m_server.hold(std::chrono::milliseconds(800));
            response.set_content("late", "text/plain");
        });
        http.Get("/gone",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        http.Get("/broken",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        // Busy once: the run asks again at once, as Retry-After allows.
        http.Get("/busy-once", [this](const httplib::Request&, httplib::Response& response) {
            if (m_busyAnswered.exchange(true))
                return response.set_content("fine", "text/plain");
            response.status = 429;
            response.set_header("Retry-After", "0");
        });
        http.Get("/busy", [](const httplib::Request&, httplib::Response& response) {
            response.status = 429;
            response.set_header("Retry-After", "600");
        });
        http.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(m_server.url("/ok"), 301);
        });
        http.Get("/empty",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        // Files with a name: /file/NAME is there, /lost/NAME is not.
        http.Get(R"(/file/.+)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("part", "application/octet-stream");
        });
        http.Get(R"(/lost/.+)",
                 [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        m_server.start();
    }
    std::string url(const std::string& path) const { return m_server.url(path); }

private:
    std::atomic<bool> m_busyAnswered{false};
    test::LoopbackServer m_server;
};

class BvlcCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests must go straight to the loopback server, never to a proxy host.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            m_env.set(name, std::nullopt);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = m_env.root() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    test::ProcessResult Run(const Strings& args, const std::string& input = {}) {
        return test::runChecker(args, input, m_env.root());
    }
    // A list with every kind of answer, a line that is no link, a repeat and a refused port.
    std::string mixedList() const {
        return m_server.url("/ok") + "\r\n  some words\n" + m_server.url("/gone") + "\n" +
               m_server.url("/broken") + "\n\t" + m_server.url("/ok") + " \n" + m_server.url("/empty") +
               "\nhttp://127.0.0.1:1/refused\n";
    }
    Strings mixedLines() const {
        return {"200\tOK\tunknown\t" + m_server.url("/ok"), "404\tdead\tunknown\t" + m_server.url("/gone"),
                "500\tserver error\tunknown\t" + m_server.url("/broken"),
                "404\tdead\tunknown\t" + m_server.url("/empty"),
                "-3\tconnection refused\tunknown\thttp://127.0.0.1:1/refused"};
    }

    test::NetworkTestEnvironment m_env; // no proxies: requests go straight to the loopback server
    LinkServer m_server;
};

TEST_F(BvlcCheckTest, PrintsOneLinePerLinkInInputOrder) {
    const auto list = write("links.txt", mixedList());
    const auto result = Run({list.string()});
    EXPECT_EQ(result.outLines(), mixedLines());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "5 links added, 1 already in the list\n"); // no terminal: no progress line
}

TEST_F(BvlcCheckTest, TakesLinksFromAnywhereInTheTextAndSaysWhatItTook) {
    const std::string post = "Disc 1: " + m_server.url("/ok") + ", mirror (" + m_server.url("/gone") +
                             ").\n" + "<a href=\"" + m_server.url("/ok") + "\">again</a>\n";
    const auto result = Run({"-"}, post);
    EXPECT_EQ(result.outLines(), (Strings{"200\tOK\tunknown\t" + m_server.url("/ok"),
                                          "404\tdead\tunknown\t" + m_server.url("/gone")}));
    EXPECT_EQ(result.err, "2 links added, 1 already in the list\n");
}

TEST_F(BvlcCheckTest, ParallelJobsPrintTheSameLines) {
    const auto list = write("links.txt", mixedList());
    const auto result = Run({"--jobs", "4", "--per-host", "2", list.string()});
    EXPECT_EQ(result.outLines(), mixedLines());
}

TEST_F(BvlcCheckTest, ShowsProgressOnlyOnATerminal) {
    const auto list = write("links.txt", m_server.url("/ok") + "\n" + m_server.url("/gone") + "\n");
    const auto result = test::runCheckerInTerminal({list.string()}, m_env.root());
    EXPECT_NE(result.err.find("checked 2 of 2 links"), std::string::npos) << result.err;
    EXPECT_EQ(result.outLines().size(), 2u); // the results themselves go to standard output
    EXPECT_EQ(result.out.find("checked"), std::string::npos);
}

// The link in flight is cut off: it is not reported, and the next run checks it again.
TEST_F(BvlcCheckTest, CtrlCStopsAtOnceWithoutTheLinkInFlight) {
    const auto list = write("links.txt", m_server.url("/ok") + "\n" + m_server.url("/slow") + "\n" +
                                             m_server.url("/ok?2") + "\n" + m_server.url("/ok?3") + "\n");
    const auto result = test::runCheckerInterrupted({"--jobs", "1", list.string()}, m_env.root());
    EXPECT_EQ(result.outLines(), (Strings{"200\tOK\tunknown\t" + m_server.url("/ok")}));
    EXPECT_EQ(result.exitCode, 1); // not every link was checked
}

TEST_F(BvlcCheckTest, ExitsZeroWhenEveryLinkIsOk) {
    const auto result = Run({"-"}, m_server.url("/ok") + "\n" + m_server.url("/ok?again") + "\n");
    EXPECT_EQ(result.outLines().size(), 2u);
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(BvlcCheckTest, JsonLinesCarryEveryField) {
    const auto list = write("links.txt", mixedList());
    const auto result = Run({"--json", list.string()});
    const Strings lines = result.outLines();
    ASSERT_EQ(lines.size(), 5u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["link"], m_server.url("/ok"));
    EXPECT_EQ(first["status"], 200);
    EXPECT_EQ(first["verdict"], "OK");
    EXPECT_EQ(first["host_support"], "unknown");
    EXPECT_EQ(first["file_size"], 4);
    const auto last = nlohmann::json::parse(lines[4]);
    EXPECT_EQ(last["status"], -3);
    EXPECT_EQ(last["verdict"], "connection refused") << "the status column's words";
    EXPECT_EQ(result.exitCode, 1);
    // Every checked link says why, and what the server answered where a header rule judged it.
    const std::vector<std::pair<int, std::string>> answered = {
        {200, "HTTP 200 OK"},
        {404, "HTTP 404 Not Found"},
        {500, "HTTP 500 Internal Server Error"},
        {204, "HTTP 204 No Content \u2014 an empty answer counts as dead"},
        {0, "connection refused by 127.0.0.1:1"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = nlohmann::json::parse(lines[i]);
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(line["http_status"], answered[i].first);
        EXPECT_EQ(line["evidence"], answered[i].second);
    }
    EXPECT_EQ(nlohmann::json::parse(lines[3])["status"], 404) << "the stored status stays";
}

// Each link names its file (standard input as "-"), line and column in --json, and with
// --show-source at the front of its text line, as a compiler names a place.
TEST_F(BvlcCheckTest, EveryLinkSaysWhereItStands) {
    const auto list = write("links.txt", "first line\n  see " + m_server.url("/ok") + "\n");
    const std::string standardInput = "\xC3\xBC " + m_server.url("/gone") + "\n";
    const auto text = Run({"--show-source", list.string(), "-"}, standardInput);
    EXPECT_EQ(text.outLines(), (Strings{list.string() + ":2:7:\t200\tOK\tunknown\t" + m_server.url("/ok"),
                                        "-:1:3:\t404\tdead\tunknown\t" + m_server.url("/gone")}));
    const auto json = Run({"--json", list.string(), "-"}, standardInput);
    const Strings lines = json.outLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["source"],
              (nlohmann::json{{"file", list.string()}, {"line", 2}, {"column", 7}}));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["source"],
              (nlohmann::json{{"file", "-"}, {"line", 1}, {"column", 3}}));
}

// Parts of two split archives, one with a dead part: the summary after the links says which
// package is complete and names the dead part of the other, as text and as JSON.
TEST_F(BvlcCheckTest, PackagesSummaryFollowsTheLinks) {
    const std::string list =
        m_server.url("/file/movie.part1.rar") + "\n" + m_server.url("/lost/movie.part2.rar") + "\n" +
        m_server.url("/file/movie.part3.rar") + "\n" + m_server.url("/file/backup.7z.001") + "\n" +
        m_server.url("/file/backup.7z.002") + "\n" + m_server.url("/ok") + "\n";
    const auto text = Run({"--packages", "-"}, list);
    Strings lines = text.outLines();
    ASSERT_EQ(lines.size(), 8u) << text.out;
    EXPECT_EQ(lines[6], "package\tincomplete\tmovie.rar\t3 parts; part 2 of 3 dead");
    EXPECT_EQ(lines[7], "package\tcomplete\tbackup.7z\t2 parts");
    EXPECT_EQ(text.exitCode, 1);

    const auto json = Run({"--json", "--packages", "-"}, list);
    lines = json.outLines();
    ASSERT_EQ(lines.size(), 8u) << json.out;
    EXPECT_TRUE(nlohmann::json::parse(lines[5]).contains("link"));
    const auto movie = nlohmann::json::parse(lines[6]);
    EXPECT_EQ(movie["package"], "movie.rar");
    EXPECT_EQ(movie["package_state"], "incomplete");
    EXPECT_EQ(movie["package_problem"], "part 2 of 3 dead");
    EXPECT_EQ(movie["parts"], 3);
    EXPECT_EQ(movie["links"].size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[7])["package_state"], "complete");

    // A complete package alone leaves the exit status to the links; without the option no summary.
    const std::string whole =
        m_server.url("/file/backup.7z.001") + "\n" + m_server.url("/file/backup.7z.002") + "\n";
    EXPECT_EQ(Run({"--packages", "-"}, whole).exitCode, 0);
    EXPECT_EQ(Run({"-"}, list).outLines().size(), 6u);
    // A missing part fails the run even when every link given is OK.
    EXPECT_EQ(Run({"--packages", "-"}, m_server.url("/file/backup.7z.002") + "\n").exitCode, 1);
}

TEST_F(BvlcCheckTest, RedirectsArePartOfTheEvidenceAndOfJson) {
    const auto result = Run({"--json", "-"}, m_server.url("/moved") + "\n" + m_server.url("/ok") + "\n");
    const Strings lines = result.outLines();
    ASSERT_EQ(lines.size(), 2u);
    const auto moved = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(moved["redirects"], (nlohmann::json::array({{{"status", 301}, {"url", m_server.url("/ok")}}})));
    EXPECT_EQ(moved["evidence"], "301 \u2192 200, 1 redirect");
    EXPECT_FALSE(nlohmann::json::parse(lines[1]).contains("redirects")) << "none were followed";
}

// Markdown, JUnit and CSV come whole at the end; -o puts any format into a file, which replaces
// an earlier one only once it is complete, and standard output then stays empty.
TEST_F(BvlcCheckTest, FormatsAndOutputFile) {
    const std::string list = m_server.url("/ok") + "\n" + m_server.url("/gone") + "\n";
    const auto markdown = Run({"--format", "markdown", "-"}, list);
    EXPECT_EQ(markdown.out,
              "**2 links:** 1 OK \u00b7 1 dead \u00b7 0 errors \u00b7 0 try later \u00b7 0 unchecked\n\n"
              "| Link | Verdict | Name | Size |\n| --- | --- | --- | ---: |\n"
              "| <" +
                  m_server.url("/gone") +
                  "> | dead |  |  |\n"
                  "| <" +
                  m_server.url("/ok") + "> | OK |  | 4 bytes |\n");
    EXPECT_EQ(markdown.exitCode, 1);

    const auto report = m_env.root() / "report.xml";
    write("report.xml", "old");
    const auto junit = Run({"--format", "junit", "-o", report.string(), "-"}, list);
    EXPECT_EQ(junit.out, "");
    EXPECT_EQ(junit.exitCode, 1);
    const std::string xml = test::readWholeFile(report);
    EXPECT_NE(xml.find("<testsuite name=\"-\" tests=\"2\" failures=\"1\""), std::string::npos) << xml;

    const auto lines = m_env.root() / "lines.jsonl";
    EXPECT_EQ(Run({"--json", "--output", lines.string(), "-"}, list).out, "");
    EXPECT_EQ(test::readWholeFile(lines).find("{\"link\":\"" + m_server.url("/ok")), 0u);

    const auto html = Run({"--format", "html", "-"}, list);
    EXPECT_EQ(html.out.find("<!DOCTYPE html>"), 0u);
    EXPECT_NE(html.out.find("<span class=\"source\">-:2:1</span>"), std::string::npos) << html.out;
    const auto csv = Run({"--format", "csv", "-"}, list);
    EXPECT_EQ(csv.out.find("link,status,verdict,"), 0u) << csv.out;

    const auto nowhere = m_env.root() / "missing" / "report.md";
    const auto failed = Run({"--format", "markdown", "-o", nowhere.string(), "-"}, list);
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_NE(failed.err.find("cannot write '" + nowhere.string() + "'"), std::string::npos) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

TEST_F(BvlcCheckTest, JsonStaysValidForLinksThatAreNotUtf8) {
    // A quote mark would end the link; a backslash stays in it and needs escaping too.
    const auto result = Run({"--json", "-"}, "http://127.0.0.1:1/\xff\xfe\\back\n");
    ASSERT_EQ(result.outLines().size(), 1u);
    const auto object = nlohmann::json::parse(result.outLines()[0]);
    EXPECT_NE(object["link"].get<std::string>().find("\\back"), std::string::npos);
}

TEST_F(BvlcCheckTest, NamesAnUnreadableFileAndStillChecksTheOthers) {
    const auto list = write("links.txt", m_server.url("/ok") + "\n");
    const auto missing = m_env.root() / "missing.txt";
    const auto result = Run({missing.string(), list.string(), "-"}, m_server.url("/gone") + "\n");
    EXPECT_EQ(result.outLines(), (Strings{"200\tOK\tunknown\t" + m_server.url("/ok"),
                                          "404\tdead\tunknown\t" + m_server.url("/gone")}));
    EXPECT_NE(result.err.find(missing.string()), std::string::npos) << result.err;
    EXPECT_EQ(result.exitCode, 2);
}

// Only regular files within the limit are read: a folder, a FIFO without a writer, an endless
// device and an oversized file are each named with the reason, and the other inputs still count.
TEST_F(BvlcCheckTest, InputsThatAreNoRegularFileOrTooBigAreRefusedAndTheOthersChecked) {
    const auto list = write("links.txt", m_server.url("/ok") + "\n");
    const auto fifo = m_env.root() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = write("huge.txt", m_server.url("/gone") + "\n");
    std::filesystem::resize_file(huge, MaxLinkFileSize + 1);
    struct Case {
        std::string input;
        std::string reason;
    };
    const Case cases[] = {
        {m_env.root().string(), "not a regular file"},
        {fifo.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {huge.string(), "too big (257 MB; the limit is 256 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto result = Run({c.input, list.string()});
        EXPECT_NE(result.err.find("cannot read '" + c.input + "': " + c.reason), std::string::npos)
            << result.err;
        EXPECT_EQ(result.outLines(), Strings{"200\tOK\tunknown\t" + m_server.url("/ok")});
        EXPECT_EQ(result.exitCode, 2);
    }
}

TEST_F(BvlcCheckTest, EmptyOrLinklessInputChecksNothing) {
    for (const std::string& input : {std::string(), std::string("no links\n\n  \n")}) {
        const auto result = Run({}, input);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.exitCode, 0);
    }
}

TEST_F(BvlcCheckTest, RejectsWrongUsage) {
    const Strings wrong[] = {{"--jobs", "0"},
                             {"--jobs", "x"},
                             {"--per-host", "0"},
                             {"--timeout", "0"},
                             {"--timeout", "-1"},
                             {"--frobnicate"},
                             {"--jobs"},
                             {"--retries", "6"},
                             {"--retries", "-1"},
                             {"--max-wait", "soon"},
                             {"--max-wait", "25h"},
                             {"--max-wait", "-1"},
                             {"--host-interval", "61s"},
                             {"--host-interval", "1x"},
                             {"--format", "pdf"},
                             {"--json", "--format", "csv"},
                             {"-o"}};
    for (const Strings& args : wrong) {
        const auto result = Run(args, m_server.url("/ok") + "\n");
        EXPECT_EQ(result.exitCode, 2) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    }
}

TEST_F(BvlcCheckTest, HelpDocumentsTheOptions) {
    const auto result = Run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--json", "--jobs", "--per-host", "--timeout", "--max-wait", "--retries", "--host-interval",
          "--log", "--no-private", "--packages", "Exit status", "256 MB"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// The help's statements that can drift from the code: the verdict words, the JSON keys and the
// error key's values, and the old descriptions of intake and Ctrl+C.
TEST_F(BvlcCheckTest, HelpAgreesWithTheCodesTables) {
    const std::string help = Run({"--help"}).out;
    // Words wrap across lines in the help.
    std::string flat;
    for (std::size_t i = 0; i < help.size(); ++i) {
        if (help[i] == '\n') {
            while (i + 1 < help.size() && help[i + 1] == ' ')
                ++i;
            flat += ' ';
        } else {
            flat += help[i];
        }
    }
    const std::size_t verdicts = flat.find("verdict ", flat.find("host support  link"));
    const std::size_t verdictsEnd = flat.find("host support ", verdicts + 1);
    ASSERT_NE(verdicts, std::string::npos);
    const std::string verdictLine = flat.substr(verdicts, verdictsEnd - verdicts);
    for (const StatusMeaning meaning : allStatusMeanings()) {
        const std::string word(statusMeaningWords(meaning));
        EXPECT_TRUE(verdictLine.find(" " + word + ",") != std::string::npos ||
                    verdictLine.find(" " + word + " ") != std::string::npos)
            << word << " in: " << verdictLine;
    }
    for (const ResultJsonKey& key : ResultJsonKeys)
        EXPECT_NE(flat.find("\"" + std::string(key.name) + "\""), std::string::npos) << key.name;
    for (unsigned number = 1; number < 256; ++number) {
        if (const auto cause = failureCauseFromNumber(static_cast<std::uint8_t>(number))) {
            EXPECT_NE(flat.find("\"" + std::string(failureCauseKey(*cause)) + "\""), std::string::npos)
                << failureCauseKey(*cause);
        }
    }
    for (const char* stale : {"other lines are skipped", "after the links being checked"})
        EXPECT_EQ(flat.find(stale), std::string::npos) << stale;
}

TEST_F(BvlcCheckTest, LogsOnlyWhenAskedAndWritesNoSettings) {
    const auto logFile = m_env.root() / "check.log";
    Run({"--log", logFile.string(), "-"}, m_server.url("/gone") + "\n");
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Start checking 1 links"), std::string::npos) << log;
    EXPECT_NE(log.find("Link check: 404 " + m_server.url("/gone") + " [unknown]"), std::string::npos) << log;

    std::filesystem::remove(logFile);
    Run({"-"}, m_server.url("/gone") + "\n");
    for (const auto& folder : {m_env.configHome(), m_env.dataHome()}) {
        const bool empty = !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
        EXPECT_TRUE(empty) << folder;
    }
}

// A host asking for no wait is asked again at once; one asking for longer than --max-wait is
// listed as "try later" without waiting, with the reason the run gave it. The log says the attempts.
TEST_F(BvlcCheckTest, AThrottlingHostIsAskedAgainOrListedAsTryLater) {
    const auto logFile = m_env.root() / "check.log";
    const auto result = Run({"--jobs", "1", "--max-wait", "1m", "--log", logFile.string(), "-"},
                            m_server.url("/busy-once") + "\n" + m_server.url("/busy") + "\n");
    EXPECT_EQ(result.outLines(),
              (Strings{"200\tOK\tunknown\t" + m_server.url("/busy-once"),
                       "429\ttry later — rate limited\tunknown\t" + m_server.url("/busy")}));
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Link check: 200 " + m_server.url("/busy-once") + " [unknown] (2 attempts)"),
              std::string::npos)
        << log;
}

TEST_F(BvlcCheckTest, AnUnwritableLogFileIsAnError) {
    const auto notAFolder = write("plain-file", "");
    const auto result = Run({"--log", (notAFolder / "x.log").string(), "-"}, m_server.url("/ok"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("x.log"), std::string::npos) << result.err;
}

} // namespace
} // namespace bvlc
