/*
 * Drives whole check runs over lists of rows and looks at how MEGA links are grouped into API
 * requests and how each answer gets back to its own row. One fixture uses the real curl engine
 * against a local fake API, with a clock that jumps over waits; the other swaps the network for a
 * fake and looks at batch sizes, order and in-flight limits. In both, the rows go through a run
 * after the answers have been set up, and the finished rows are then compared with the requests
 * the fake recorded and the events the observer noted.
 */
#include "core/check/run/check_engine.h"

#include "core/check/mega/mega_batch.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "fake_probes.h"
#include "recording_observer.h"
#include "support/fake_mega_api.h"
#include "support/jumping_clock.h"
#include "support/log_capture.h"
#include "support/network_isolation.h"
#include "support/test_certificate.h"
#include "test_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::testRow;
using Strings = std::vector<std::string>;

// Check runs over the real engine against a fake MEGA API that answers per command.
class MegaBatchRunTest : public ::testing::Test {
protected:
    // Points the engine at the fake API through environment variables. Each Run builds a new
    // engine, so a test may set another API URL between two runs and the next one uses it.
    void SetUp() override {
        m_env.set("CURL_CA_BUNDLE", m_certificate.pemFile().string());
        m_env.set("BVLC_MEGA_API_URL", m_api.url());
        m_env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
        // The bytes run 3, 4, 5 and so on up to 34, so no two are equal. m_key is the same key as
        // text, in the form that goes into a link.
        std::iota(m_fileKey.begin(), m_fileKey.end(), std::uint8_t{3});
        m_key = test::base64UrlEncode(m_fileKey);
    }

    // Copies m_runOptions and then overwrites jobs, perHost, timeout and tickInterval, so a test
    // can use that field for other options such as retries and maxWait, but not for these four.
    // The default address rule lets the run reach the fake API on the loopback address; RefuseAll
    // does not.
    std::vector<LinkItem> Run(std::vector<LinkItem> rows, std::size_t jobs = 1, std::size_t perHost = 1,
                              PrivateAddressRule privateAddresses = PrivateAddressRule::RefuseAfterPublic) {
        CheckOptions options = m_runOptions;
        options.jobs = jobs;
        options.perHost = perHost;
        options.timeout = 5s;
        options.tickInterval = 20ms;
        NetworkSettings settings = networkSettingsFromEnvironment();
        settings.privateAddresses = privateAddresses;
        ProbeServices services = defaultProbeServices(std::make_shared<CurlProbeEngine>(settings));
        // The run has to wait on the very clock that runWithJumps moves forward; with another
        // clock its pauses would not be skipped.
        services.clock = m_clock;
        CheckRun run(std::move(rows), options, m_observer, std::move(services));
        test::runWithJumps(run, *m_clock);
        return run.rows();
    }

    // Registers File0000 to File0004 with sizes 10 to 14 and returns their rows in the same order.
    // The sizes differ so that a swapped answer shows: row 3 must end with 13 bytes. The API is a
    // parameter because the callers use a new one for each case.
    std::vector<LinkItem> fiveFiles(test::FakeMegaApi& mega) const {
        std::vector<LinkItem> rows;
        for (int i = 0; i < 5; ++i) {
            const std::string id = "File000" + std::to_string(i);
            mega.setLiveFile(id, 10 + i, "");
            rows.push_back(testRow(fileLink(id)));
        }
        return rows;
    }

    // Encrypts the name with the folded form of m_fileKey, the same key that fileLink puts into
    // the link, so a link made by fileLink can read the name back.
    void addLive(const std::string& id, std::int64_t size, const std::string& name) {
        m_api.setLiveFile(
            id, size,
            test::encryptAttributes(nlohmann::json{{"n", name}}.dump(), test::foldFileKey(m_fileKey)));
    }

    std::string fileLink(const std::string& id) const { return "https://mega.nz/file/" + id + "#" + m_key; }

    test::NetworkTestEnvironment m_env;
    test::TestCertificate m_certificate;
    // Built from m_certificate, which therefore has to be declared above it: members are
    // initialised in the order of their declaration.
    test::FakeMegaApi m_api{m_certificate};
    test::LogCapture m_log;
    test::RecordingObserver m_observer;
    // Waits of the run (a rate limit, a retry's pause) take no real time.
    std::shared_ptr<test::JumpingClock> m_clock = std::make_shared<test::JumpingClock>();
    CheckOptions m_runOptions;
    test::MegaKey32 m_fileKey{};
    std::string m_key;
};

// A user who refuses the local network refuses an API address that points there as well.
TEST_F(MegaBatchRunTest, RefusingPrivateAddressesCoversTheMegaApiAndNamesLoseFormatCharacters) {
    // U+202E makes the text after it display from right to left, so this name would be shown as
    // "invoiceexe.pdf" although it ends in ".exe". The second run expects the character to be gone
    // and the real ending to be visible.
    addLive("Live0001", 1234, "invoice\u202Efdp.exe");
    // The refusing run has to come first: the permitted run further down reaches the same fake
    // API, and its request would spoil the check that none arrived.
    const auto refused = Run({testRow(fileLink("Live0001"))}, 1, 1, PrivateAddressRule::RefuseAll);
    EXPECT_TRUE(m_api.requests().empty());
    EXPECT_EQ(linkVerdict(refused[0]), LinkVerdict::Blocked) << refused[0].evidence;
    EXPECT_EQ(refused[0].reason, "private-address");
    EXPECT_NE(refused[0].evidence.str().find("127.0.0.1"), std::string::npos) << refused[0].evidence;
    const auto allowed = Run({testRow(fileLink("Live0001"))});
    EXPECT_EQ(linkVerdict(allowed[0]), LinkVerdict::Ok) << allowed[0].evidence;
    EXPECT_EQ(allowed[0].fileName, "invoicefdp.exe");
}

// Seven links of different kinds share one request, although jobs 4 and perHost 2 would leave room
// for more. The expected id list follows row order and keeps repeats: Live0001 and Live0002 are
// each asked twice, once per row, and not merged.
TEST_F(MegaBatchRunTest, OneRequestAnswersEveryKindOfFile) {
    addLive("Live0001", 1234, "report.pdf");
    addLive("Live0002", 99, "song.mp3");
    // The error may come as an object with an "e" field or as a bare number; both have to end as
    // "taken-down". Missing9 is not registered at all and stands for "not-found".
    m_api.setFile("Taken003", R"({"e":-16,"l":2})");
    m_api.setFile("Gone0004", "-16");
    test::MegaKey32 wrong = m_fileKey;
    // Flips one bit of the last byte, so the key keeps its length but no longer opens the name.
    // The link still counts as Ok with its 99 bytes, because the size does not depend on the key;
    // just the name stays empty and the reason says why.
    wrong[31] ^= 0x80;
    struct Case {
        std::string link;
        std::int32_t result;
        LinkVerdict verdict;
        std::string name;
        std::int64_t size;
        std::string reason;
    };
    const Case cases[] = {
        {fileLink("Live0001"), 200, LinkVerdict::Ok, "report.pdf", 1234, ""},
        {fileLink("Missing9"), 404, LinkVerdict::Dead, "", 0, "not-found"},
        {fileLink("Taken003"), 404, LinkVerdict::Dead, "", 0, "taken-down"},
        {fileLink("Gone0004"), 404, LinkVerdict::Dead, "", 0, "taken-down"},
        {"https://mega.nz/file/Live0002#" + test::base64UrlEncode(wrong), 200, LinkVerdict::Ok, "", 99,
         "key-does-not-fit"},
        {"https://mega.nz/file/Live0002", 200, LinkVerdict::Ok, "", 99, "key-missing"},
        {"https://mega.nz/#!Live0001!" + m_key, 200, LinkVerdict::Ok, "report.pdf", 1234, ""},
    };
    std::vector<LinkItem> rows;
    for (const Case& c : cases)
        rows.push_back(testRow(c.link));
    const auto checked = Run(rows, 4, 2);

    // An assertion that ends the test, since the next check reads element 0 of this list.
    ASSERT_EQ(m_api.requests().size(), 1u);
    EXPECT_EQ(m_api.requests()[0],
              (Strings{"Live0001", "Missing9", "Taken003", "Gone0004", "Live0002", "Live0002", "Live0001"}));
    EXPECT_TRUE(m_api.malformedBodies().empty());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.link);
        EXPECT_EQ(checked[i].result, c.result);
        EXPECT_EQ(linkVerdict(checked[i]), c.verdict);
        EXPECT_EQ(checked[i].fileName, c.name);
        EXPECT_EQ(checked[i].fileSize, c.size);
        EXPECT_EQ(checked[i].reason, c.reason);
        EXPECT_EQ(checked[i].hoster, "MEGA");
    }
    // Every link of the batch shows as in flight.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(std::find(m_observer.events.begin(), m_observer.events.end(), "row " + std::to_string(i)),
                  m_observer.events.end());
}

// The probe's own second try; the run asks no more here (no retries, no wait for a rate limit).
TEST_F(MegaBatchRunTest, AFailedBatchIsAskedAgainInHalves) {
    // With no retries and no waiting allowed, requests beyond the first can come just from the
    // probe splitting the batch: one for the whole and one for each half, three in all.
    m_runOptions.retries = 0;
    m_runOptions.maxWait = 0ms;
    struct Case {
        const char* what;
        // Used up one per request, in order; once the list is empty the fake gives the registered
        // answers. With a single "-3" the whole batch fails and both halves succeed.
        Strings failures;
        std::size_t requests;
        std::int32_t result; // of every link
        LinkVerdict verdict; // of every link
    };
    const Case cases[] = {
        {"try again, then answered", {"-3"}, 3, 200, LinkVerdict::Ok},
        {"too few answers, then answered", {"[-9]"}, 3, 200, LinkVerdict::Ok},
        {"HTTP 500, then answered", {"HTTP 500"}, 3, 200, LinkVerdict::Ok},
        {"not JSON, then answered", {"<html>"}, 3, 200, LinkVerdict::Ok},
        {"try again three times", {"-3", "-3", "-3"}, 3, 0, LinkVerdict::TryLater},
        {"rate limit three times", {"-4", "-4", "-4"}, 3, 0, LinkVerdict::TryLater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new API for each case keeps recorded requests and leftover failures of one case out of
        // the next.
        test::FakeMegaApi fresh(m_certificate);
        m_env.set("BVLC_MEGA_API_URL", fresh.url());
        const std::vector<LinkItem> rows = fiveFiles(fresh);
        fresh.failNext(c.failures);
        const auto checked = Run(rows);
        const auto requests = fresh.requests();
        ASSERT_EQ(requests.size(), c.requests);
        // Five links split as 5 / 2 = 2 for the first half and the remaining 3 for the second,
        // with row order kept.
        EXPECT_EQ(requests[1], (Strings{"File0000", "File0001"}));
        EXPECT_EQ(requests[2], (Strings{"File0002", "File0003", "File0004"}));
        for (std::size_t i = 0; i < checked.size(); ++i) {
            EXPECT_EQ(checked[i].result, c.result) << i;
            EXPECT_EQ(linkVerdict(checked[i]), c.verdict) << i;
            // Sizes follow the row, 10 for row 0 up to 14 for row 4; a link that got no answer
            // keeps 0.
            EXPECT_EQ(checked[i].fileSize, c.result == 200 ? static_cast<std::int64_t>(10 + i) : 0) << i;
        }
    }
}

// When the halves fail too, the run takes over: MEGA's rate limit (-4, HTTP 429) pauses the MEGA
// lane once for the whole batch, and MEGA's "try again" (-3) or a 502 is retried after 1 s; the
// batch then goes out whole again.
TEST_F(MegaBatchRunTest, ABatchThatStaysThrottledOrBusyIsAskedAgainByTheRun) {
    struct Case {
        const char* what;
        std::string failure; // of the call and both its halves
        std::string waited;  // shown for each row while it waits
    };
    const Case cases[] = {
        {"rate limit", "-4", "1"},
        {"HTTP 429", "HTTP 429", "1"},
        {"try again", "-3", "1"},
        {"HTTP 502", "HTTP 502", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeMegaApi fresh(m_certificate);
        m_env.set("BVLC_MEGA_API_URL", fresh.url());
        const std::vector<LinkItem> rows = fiveFiles(fresh);
        // Three failures cover the whole batch and its two halves, so the fourth request is the
        // first to succeed. It comes from the run's retry, which this test leaves at the default
        // options.
        fresh.failNext({c.failure, c.failure, c.failure});
        // The observer lives through all cases, so without this an entry such as "0:1" from an
        // earlier case would satisfy the search below.
        m_observer.waits.clear();
        const auto checked = Run(rows);
        const auto requests = fresh.requests();
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[3], (Strings{"File0000", "File0001", "File0002", "File0003", "File0004"}));
        for (std::size_t i = 0; i < checked.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(checked[i].result, 200);
            // The evidence counts attempts of the run, not requests: the first attempt took three
            // requests, the second took one, and the text says 2.
            EXPECT_EQ(checked[i].fileSize, static_cast<std::int64_t>(10 + i));
            // One wait of 1 s for every row: the batch slowed its lane once, not once per row.
            EXPECT_TRUE(checked[i].evidence.str().ends_with("2 attempts, waited 1 s")) << checked[i].evidence;
            EXPECT_NE(std::find(m_observer.waits.begin(), m_observer.waits.end(),
                                std::to_string(i) + ":" + c.waited),
                      m_observer.waits.end());
        }
    }
}

// MEGA rows among other rows, folders among files: each row gets its own answer, in row order.
TEST_F(MegaBatchRunTest, MixedRowsKeepTheirOwnAnswers) {
    addLive("Live0001", 1, "one");
    addLive("Live0002", 2, "two");
    test::MegaKey16 folderKey{};
    std::iota(folderKey.begin(), folderKey.end(), std::uint8_t{40});
    // A folder's name is encrypted with its 16-byte key as it is, while a file's 32-byte key is
    // folded first.
    const std::string folderAttributes = test::encryptAttributes(R"({"n":"Shared"})", folderKey);
    // The root is the folder node (type 1) whose parent "Owner" is not in the listing; Node1 is a
    // file of 7 bytes below it. Node2 is missing on purpose, so a link to it must give "not-found"
    // although the folder itself exists.
    m_api.setFolder("Fold0001",
                    R"([{"f":[{"h":"Root","p":"Owner","t":1,"a":")" + folderAttributes +
                        R"(","k":"Root:x"},{"h":"Node1","p":"Root","t":0,"s":7,"a":"","k":"Root:"}]}])");
    // Takes the place of the answer registered for Live0002 just above. Its attributes cannot be
    // decrypted, so the link stays 200 but is reported as "name-unreadable" even with the right
    // key.
    m_api.setFile("Live0002", R"({"s":2,"g":"https://gfs1.userstorage.mega.test/dl/2","at":"x"})");
    const std::vector<LinkItem> rows{
        testRow(fileLink("Live0002")),
        testRow("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey)),
        testRow(fileLink("Missing1")),
        testRow("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey) + "/file/Node1"),
        testRow("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey) + "/file/Node2"),
        testRow("https://mega.nz/folder/Gone0001#" + test::base64UrlEncode(folderKey)),
        testRow(fileLink("Live0001")),
    };
    const auto checked = Run(rows, 8, 4);
    // Pairs each result code with the one field that tells the rows apart: the reason, the name or
    // the size. A row that received its neighbour's answer changes its string.
    const Strings results{std::to_string(checked[0].result) + " " + checked[0].reason,
                          std::to_string(checked[1].result) + " " + checked[1].fileName,
                          std::to_string(checked[2].result) + " " + checked[2].reason,
                          std::to_string(checked[3].result) + " " + std::to_string(checked[3].fileSize),
                          std::to_string(checked[4].result) + " " + checked[4].reason,
                          std::to_string(checked[5].result) + " " + checked[5].reason,
                          std::to_string(checked[6].result) + " " + checked[6].fileName};
    EXPECT_EQ(results, (Strings{"200 name-unreadable", "200 Shared", "404 not-found", "200 7",
                                "404 not-found", "404 not-found", "200 one"}));
    EXPECT_NE(checked[1].evidence.str().find("folder, 1 file, 7 bytes"), std::string::npos)
        << checked[1].evidence;
    const auto requests = m_api.requests();
    // The fake notes a folder request with an entry that starts with "folder:", so what is left
    // are the file batches. The three links into Fold0001 each fetch the listing anew: 1 file
    // request + 4 folder links = 5.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const Strings& ids) { return !ids.front().starts_with("folder:"); }),
              1);
    EXPECT_EQ(requests.size(), 5u); // the files in one request, each folder link in its own
    EXPECT_TRUE(m_api.malformedBodies().empty());
}

// The run's side alone, on the fake engine: how many links go into one request, and when.
class MegaBatchingTest : public ::testing::Test {
protected:
    // Works on the fixture's own fake network, so answers have to be registered before the call,
    // and the requests can be read from it afterwards.
    std::vector<LinkItem> Run(std::vector<LinkItem> rows, std::size_t jobs, std::size_t perHost) {
        CheckOptions options;
        options.jobs = jobs;
        options.perHost = perHost;
        options.timeout = 5s;
        options.tickInterval = 10ms;
        CheckRun run(std::move(rows), options, m_observer, m_network.services());
        run.runToEnd();
        return run.rows();
    }

    test::LogCapture m_log;
    test::FakeNetwork m_network;
    test::RecordingObserver m_observer;
};

TEST_F(MegaBatchingTest, BatchesOfFiftyWithinTheLimits) {
    struct Case {
        std::size_t links;
        std::size_t jobs;
        std::size_t perHost;
        // The number of links divided by fifty and rounded up, whatever the limits allow: 51 links
        // need 2 requests, 120 need 3 and 1000 need 20.
        std::size_t requests;
    };
    for (const Case& c :
         {Case{1, 1, 1, 1}, Case{50, 1, 1, 1}, Case{51, 1, 1, 2}, Case{120, 8, 4, 3}, Case{1000, 8, 4, 20}}) {
        SCOPED_TRACE(std::to_string(c.links) + " links, jobs " + std::to_string(c.jobs));
        test::FakeNetwork fresh;
        std::vector<LinkItem> rows;
        for (std::size_t i = 0; i < c.links; ++i) {
            const std::string link = "http://mega/file/" + std::to_string(i);
            // The size equals the row number, so the loop at the end can tell whether each answer
            // reached its row. The short delay keeps requests open long enough to overlap, without
            // which the in-flight limit would hardly be tested.
            fresh.set(link, test::FakeAnswer::withStatus(200).withDelay(5ms).withSize(
                                static_cast<std::int64_t>(i)));
            rows.push_back(testRow(link));
        }
        CheckOptions options;
        options.jobs = c.jobs;
        options.perHost = c.perHost;
        options.timeout = 5s;
        test::RecordingObserver watcher;
        CheckRun run(std::move(rows), options, watcher, fresh.services());
        run.runToEnd();
        EXPECT_EQ(fresh.requests().size(), c.requests);
        // A batch counts as one request against the limit: 50 links with perHost 1 still go out
        // together.
        EXPECT_LE(fresh.maxInFlightPerHost(), static_cast<int>(c.perHost));
        for (const auto& request : fresh.requests())
            EXPECT_LE(request.size(), MaxMegaBatchSize);
        // Stops at the first wrong row, as one misplaced answer could otherwise produce up to a
        // thousand failures.
        for (std::size_t i = 0; i < c.links; ++i)
            ASSERT_EQ(run.rows()[i].fileSize, static_cast<std::int64_t>(i)) << i;
    }
}

// A single MEGA link between other links waits for nothing; in a serial run the rows still go
// one request at a time, in row order.
TEST_F(MegaBatchingTest, ASerialRunSendsMegaRowsBetweenOthersAtOnce) {
    const auto rows =
        Run({testRow("http://h/1"), testRow("http://mega/file/a"), testRow("http://mega/file/b"),
             testRow("http://h/2"), testRow("http://mega/file/c")},
            1, 1);
    EXPECT_EQ(m_network.requests(), (std::vector<Strings>{{"http://h/1"},
                                                          {"http://mega/file/a", "http://mega/file/b"},
                                                          {"http://h/2"},
                                                          {"http://mega/file/c"}}));
    EXPECT_EQ(m_network.maxInFlight(), 1);
}

// Every row of a batch is started and animated while its request runs.
TEST_F(MegaBatchingTest, EveryRowOfABatchShowsAsInFlight) {
    for (int i = 0; i < 3; ++i)
        m_network.set("http://mega/file/" + std::to_string(i),
                      test::FakeAnswer::withStatus(200).withDelay(120ms));
    // All three rows are expected to start before the first is done, even with one job, since the
    // batch takes up a single job. The 120 ms delay spans several 10 ms ticks, which gives each
    // row time to be animated.
    Run({testRow("http://mega/file/0"), testRow("http://mega/file/1"), testRow("http://mega/file/2")}, 1, 1);
    EXPECT_EQ(m_observer.events, (Strings{"start 3", "row 0", "row 1", "row 2", "done 0 200", "done 1 200",
                                          "done 2 200", "end"}));
    for (const char* row : {"0:", "1:", "2:"})
        EXPECT_TRUE(std::any_of(m_observer.ticks.begin(), m_observer.ticks.end(),
                                [row](const std::string& tick) { return tick.starts_with(row); }))
            << row;
}

TEST_F(MegaBatchingTest, AnAbortCutsOffTheWholeBatch) {
    for (int i = 0; i < 3; ++i)
        m_network.set("http://mega/file/" + std::to_string(i),
                      test::FakeAnswer::withStatus(200).withDelay(2s));
    CheckOptions options;
    options.timeout = 5s;
    CheckRun run(
        {testRow("http://mega/file/0"), testRow("http://mega/file/1"), testRow("http://mega/file/2")},
        options, m_observer, m_network.services());
    // Aborts from inside the callback for the last row of the batch, when all three have been
    // announced. The callback refers to the run, so it is set after the run is built and before
    // runToEnd.
    m_observer.onRowStarted = [&run](std::size_t index) {
        if (index == 2)
            run.requestAbort();
    };
    run.runToEnd();
    EXPECT_TRUE(run.summary().aborted);
    for (const LinkItem& row : run.rows())
        EXPECT_EQ(row.result, 0);
    // This is the peak over the whole run, not the number at its end, so 0 means that no request
    // went out: rows are announced before their batch is sent, and an abort at that moment holds
    // it back.
    EXPECT_EQ(m_network.maxInFlight(), 0);
}

} // namespace
} // namespace bvlc
