/*
 * Runs whole check runs and tests how MEGA links are gathered into shared requests and how each
 * answer finds its way back to its row. One fixture drives the real curl engine against a local
 * fake API, which covers request contents, decryption and retries. The other swaps in a fake
 * network and looks at batch sizes, order and events. In both, rows go into a TCheckRun, the fake
 * records what each request asked for, and the tests compare that record and the observer's events
 * with the rows the run ends up with.
 */
#include "core/check/check_engine.h"

#include "core/check/curl_probe_engine.h"
#include "core/check/link_verdict.h"
#include "core/check/mega_batch.h"
#include "fake_probes.h"
#include "recording_observer.h"
#include "support/fake_mega_api.h"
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
using test::Row;
using Strings = std::vector<std::string>;

// Check runs over the real engine against a fake MEGA API that answers per command.
class MegaBatchRunTest : public ::testing::Test {
protected:
    // Test bodies run after this, so the variables are in place before Run makes its engine.
    void SetUp() override {
        env.set("CURL_CA_BUNDLE", certificate.pemFile().string());
        env.set("BVLC_MEGA_API_URL", api.url());
        env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
        // Counts up from 3, so byte 0 is 3 and byte 31 is 34. The text form must be made after
        // this, or it would encode the zeroed key.
        std::iota(fileKey.begin(), fileKey.end(), std::uint8_t{3});
        key = test::base64UrlEncode(fileKey);
    }

    // Each call makes its own engine and returns a copy of the rows, since the run ends with this
    // function. The defaults of 1 and 1 give a serial run, which the retry test needs for a fixed
    // order of requests.
    std::vector<TLinkItem> Run(std::vector<TLinkItem> rows, std::size_t jobs = 1, std::size_t perHost = 1) {
        TCheckOptions options;
        options.Jobs = jobs;
        options.PerHost = perHost;
        options.Timeout = 5s;
        options.TickInterval = 20ms;
        TCheckRun run(std::move(rows), options, observer,
                      DefaultProbeServices(std::make_shared<TCurlProbeEngine>()));
        run.RunToEnd();
        return run.Rows();
    }

    // The name is encrypted with the folded form of fileKey, while links carry the full key. A row
    // shows the name only if the code under test folds the key in the same way.
    void AddLive(const std::string& id, std::int64_t size, const std::string& name) {
        api.setLiveFile(
            id, size,
            test::encryptAttributes(nlohmann::json{{"n", name}}.dump(), test::foldFileKey(fileKey)));
    }

    std::string FileLink(const std::string& id) const { return "https://mega.nz/file/" + id + "#" + key; }

    test::NetworkTestEnvironment env;
    test::TestCertificate certificate;
    // Built from the certificate, so it must stay declared after it: members are initialised in
    // declaration order.
    test::FakeMegaApi api{certificate};
    test::LogCapture log;
    test::RecordingObserver observer;
    test::MegaKey32 fileKey{};
    // The text form of fileKey as it stands in a link; FileLink depends on SetUp having filled it.
    std::string key;
};

// Seven links with five different ids go out together. One bad answer or one bad key must not
// spoil the rows next to it.
TEST_F(MegaBatchRunTest, OneRequestAnswersEveryKindOfFile) {
    AddLive("Live0001", 1234, "report.pdf");
    AddLive("Live0002", 99, "song.mp3");
    // The same error code comes in two shapes, inside an object here and as a bare number below.
    // Both must end as taken-down.
    api.setFile("Taken003", R"({"e":-16,"l":2})");
    api.setFile("Gone0004", "-16");
    test::MegaKey32 wrong = fileKey;
    // Flips the top bit of the last byte, 34 becoming 162. The link keeps its length and form, so
    // just the decryption can tell that the key is wrong.
    wrong[31] ^= 0x80;
    struct Case {
        std::string link;
        std::int32_t result;
        TLinkVerdict verdict;
        std::string name;
        std::int64_t size;
        std::string reason;
    };
    // The key decides about the name alone: with a wrong or absent key the file still counts as Ok
    // and keeps its size of 99, and the reason says why the name is empty. Missing9 is never set
    // up in the fake. The last row writes the id and key in the older link form and must give the
    // same result as the first.
    const Case cases[] = {
        {FileLink("Live0001"), 200, TLinkVerdict::Ok, "report.pdf", 1234, ""},
        {FileLink("Missing9"), 404, TLinkVerdict::Dead, "", 0, "not-found"},
        {FileLink("Taken003"), 404, TLinkVerdict::Dead, "", 0, "taken-down"},
        {FileLink("Gone0004"), 404, TLinkVerdict::Dead, "", 0, "taken-down"},
        {"https://mega.nz/file/Live0002#" + test::base64UrlEncode(wrong), 200, TLinkVerdict::Ok, "", 99,
         "key-does-not-fit"},
        {"https://mega.nz/file/Live0002", 200, TLinkVerdict::Ok, "", 99, "key-missing"},
        {"https://mega.nz/#!Live0001!" + key, 200, TLinkVerdict::Ok, "report.pdf", 1234, ""},
    };
    std::vector<TLinkItem> rows;
    for (const Case& c : cases)
        rows.push_back(Row(c.link));
    // Four jobs and two per host would allow parallel requests, so the single request seen below
    // comes from batching and not from the limits.
    const auto checked = Run(rows, 4, 2);

    // Stops the test here when no request came in, as the next check reads element 0.
    ASSERT_EQ(api.requests().size(), 1u);
    // Ids follow row order, and an id that occurs twice is sent twice, so answers can be matched
    // to rows by position.
    EXPECT_EQ(api.requests()[0],
              (Strings{"Live0001", "Missing9", "Taken003", "Gone0004", "Live0002", "Live0002", "Live0001"}));
    EXPECT_TRUE(api.malformedBodies().empty());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.link);
        EXPECT_EQ(checked[i].Result, c.result);
        EXPECT_EQ(LinkVerdict(checked[i]), c.verdict);
        EXPECT_EQ(checked[i].FileName, c.name);
        EXPECT_EQ(checked[i].FileSize, c.size);
        EXPECT_EQ(checked[i].Reason, c.reason);
        EXPECT_EQ(checked[i].Hoster, "MEGA");
    }
    // Every link of the batch shows as in flight.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "row " + std::to_string(i)),
                  observer.events.end());
}

// Five links go out as one request. When it fails they are asked again as two and three links, and
// a half that fails too is not split further, which makes three requests in every case.
TEST_F(MegaBatchRunTest, AFailedBatchIsAskedAgainInHalves) {
    struct Case {
        const char* what;
        // Used up one per request, in order, before the fake goes back to its normal answers.
        Strings failures;
        std::size_t requests;
        std::int32_t result;  // of every link
        TLinkVerdict verdict; // of every link
    };
    // The case with "[-9]" is well-formed JSON but holds one answer for five links. It must count
    // as a failure of the whole batch, not as a missing file for the first link.
    const Case cases[] = {
        {"try again, then answered", {"-3"}, 3, 200, TLinkVerdict::Ok},
        {"too few answers, then answered", {"[-9]"}, 3, 200, TLinkVerdict::Ok},
        {"HTTP 500, then answered", {"HTTP 500"}, 3, 200, TLinkVerdict::Ok},
        {"not JSON, then answered", {"<html>"}, 3, 200, TLinkVerdict::Ok},
        {"try again three times", {"-3", "-3", "-3"}, 3, 0, TLinkVerdict::TryLater},
        {"rate limit three times", {"-4", "-4", "-4"}, 3, 0, TLinkVerdict::TryLater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fake of its own per case starts with no recorded requests. The variable has to be set
        // again because SetUp pointed it at the fixture's fake.
        test::FakeMegaApi fresh(certificate);
        env.set("BVLC_MEGA_API_URL", fresh.url());
        std::vector<TLinkItem> rows;
        for (int i = 0; i < 5; ++i) {
            const std::string id = "File000" + std::to_string(i);
            // Sizes run from 10 to 14, so an answer that lands on the wrong row shows up.
            fresh.setLiveFile(id, 10 + i, "");
            rows.push_back(Row(FileLink(id)));
        }
        fresh.failNext(c.failures);
        const auto checked = Run(rows);
        const auto requests = fresh.requests();
        // Guards the two index accesses below.
        ASSERT_EQ(requests.size(), c.requests);
        // Half of five rounds down to two, so the first half is the smaller one and the order of
        // ids is kept.
        EXPECT_EQ(requests[1], (Strings{"File0000", "File0001"}));
        EXPECT_EQ(requests[2], (Strings{"File0002", "File0003", "File0004"}));
        for (std::size_t i = 0; i < checked.size(); ++i) {
            EXPECT_EQ(checked[i].Result, c.result) << i;
            EXPECT_EQ(LinkVerdict(checked[i]), c.verdict) << i;
            // Row 3 expects 13 once answered. Without an answer the size stays 0.
            EXPECT_EQ(checked[i].FileSize, c.result == 200 ? static_cast<std::int64_t>(10 + i) : 0) << i;
        }
    }
}

// MEGA rows among other rows, folders among files: each row gets its own answer, in row order.
TEST_F(MegaBatchRunTest, MixedRowsKeepTheirOwnAnswers) {
    AddLive("Live0001", 1, "one");
    AddLive("Live0002", 2, "two");
    // Holds 40 to 55, half as long as a file key. Folder attributes are encrypted with it
    // directly, without the folding that AddLive does.
    test::MegaKey16 folderKey{};
    std::iota(folderKey.begin(), folderKey.end(), std::uint8_t{40});
    const std::string folderAttributes = test::encryptAttributes(R"({"n":"Shared"})", folderKey);
    // One folder node and one file of 7 bytes. The file has no attributes, so row 3 is checked by
    // size and not by name.
    api.setFolder("Fold0001",
                  R"([{"f":[{"h":"Root","p":"Owner","t":1,"a":")" + folderAttributes +
                      R"(","k":"Root:x"},{"h":"Node1","p":"Root","t":0,"s":7,"a":"","k":"Root:"}]}])");
    // Replaces the answer AddLive gave for this id. The link's key is right but the attributes are
    // no ciphertext at all, which must read as name-unreadable and not as key-does-not-fit.
    api.setFile("Live0002", R"({"s":2,"g":"https://gfs1.userstorage.mega.test/dl/2","at":"x"})");
    // File rows stand at 0, 2 and 6 with folder rows between them. Row 4 names a node that the
    // folder lacks, row 5 a folder that the fake does not know.
    const std::vector<TLinkItem> rows{
        Row(FileLink("Live0002")),
        Row("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey)),
        Row(FileLink("Missing1")),
        Row("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey) + "/file/Node1"),
        Row("https://mega.nz/folder/Fold0001#" + test::base64UrlEncode(folderKey) + "/file/Node2"),
        Row("https://mega.nz/folder/Gone0001#" + test::base64UrlEncode(folderKey)),
        Row(FileLink("Live0001")),
    };
    const auto checked = Run(rows, 8, 4);
    // Pairs each result with the one field that matters for its row, so a single comparison shows
    // all seven at once.
    const Strings results{std::to_string(checked[0].Result) + " " + checked[0].Reason,
                          std::to_string(checked[1].Result) + " " + checked[1].FileName,
                          std::to_string(checked[2].Result) + " " + checked[2].Reason,
                          std::to_string(checked[3].Result) + " " + std::to_string(checked[3].FileSize),
                          std::to_string(checked[4].Result) + " " + checked[4].Reason,
                          std::to_string(checked[5].Result) + " " + checked[5].Reason,
                          std::to_string(checked[6].Result) + " " + checked[6].FileName};
    EXPECT_EQ(results, (Strings{"200 name-unreadable", "200 Shared", "404 not-found", "200 7",
                                "404 not-found", "404 not-found", "200 one"}));
    EXPECT_NE(checked[1].Evidence.find("folder, 1 file, 7 bytes"), std::string::npos) << checked[1].Evidence;
    const auto requests = api.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const Strings& ids) { return !ids.front().starts_with("folder:"); }),
              1);
    // Rows 1, 3 and 4 name the same folder and it is still fetched for each: one request for files
    // plus four for folders.
    EXPECT_EQ(requests.size(), 5u); // the files in one request, each folder link in its own
    EXPECT_TRUE(api.malformedBodies().empty());
}

// The run's side alone, on the fake engine: how many links go into one request, and when.
class MegaBatchingTest : public ::testing::Test {
protected:
    // For tests that need just the rows and the fixture's network. The others build the run
    // themselves, to abort it or to use a new network per case.
    std::vector<TLinkItem> Run(std::vector<TLinkItem> rows, std::size_t jobs, std::size_t perHost) {
        TCheckOptions options;
        options.Jobs = jobs;
        options.PerHost = perHost;
        options.Timeout = 5s;
        options.TickInterval = 10ms;
        TCheckRun run(std::move(rows), options, observer, network.Services());
        run.RunToEnd();
        return run.Rows();
    }

    test::LogCapture log;
    test::FakeNetwork network;
    test::RecordingObserver observer;
};

// The expected count is the number of links divided by fifty, rounded up: 51 links need 2
// requests, and 120 need 3. More jobs must not cut the batches smaller.
TEST_F(MegaBatchingTest, BatchesOfFiftyWithinTheLimits) {
    struct Case {
        std::size_t links;
        std::size_t jobs;
        std::size_t perHost;
        std::size_t requests;
    };
    for (const Case& c :
         {Case{1, 1, 1, 1}, Case{50, 1, 1, 1}, Case{51, 1, 1, 2}, Case{120, 8, 4, 3}, Case{1000, 8, 4, 20}}) {
        SCOPED_TRACE(std::to_string(c.links) + " links, jobs " + std::to_string(c.jobs));
        // New per case, so that requests and peaks of an earlier case are not counted again.
        test::FakeNetwork fresh;
        std::vector<TLinkItem> rows;
        for (std::size_t i = 0; i < c.links; ++i) {
            const std::string link = "http://mega/file/" + std::to_string(i);
            // The size doubles as the row's number, and the short delay keeps requests open long
            // enough to overlap, without which the limit per host would hardly be tested.
            fresh.Set(link,
                      test::FakeAnswer::Status(200).WithDelay(5ms).WithSize(static_cast<std::int64_t>(i)));
            rows.push_back(Row(link));
        }
        TCheckOptions options;
        options.Jobs = c.jobs;
        options.PerHost = c.perHost;
        options.Timeout = 5s;
        test::RecordingObserver watcher;
        TCheckRun run(std::move(rows), options, watcher, fresh.Services());
        run.RunToEnd();
        EXPECT_EQ(fresh.Requests().size(), c.requests);
        EXPECT_LE(fresh.MaxInFlightPerHost(), static_cast<int>(c.perHost));
        // The count alone would miss an oversized batch: 120 links sent as 60, 40 and 20 also make
        // three requests.
        for (const auto& request : fresh.Requests())
            EXPECT_LE(request.size(), MaxMegaBatchSize);
        for (std::size_t i = 0; i < c.links; ++i)
            ASSERT_EQ(run.Rows()[i].FileSize, static_cast<std::int64_t>(i)) << i;
    }
}

// A single MEGA link between other links waits for nothing; in a serial run the rows still go
// one request at a time, in row order.
TEST_F(MegaBatchingTest, ASerialRunSendsMegaRowsBetweenOthersAtOnce) {
    // The links a and b are neighbours and share a request. The link c is not pulled forward to
    // join them, since that would send it before h/2.
    const auto rows = Run({Row("http://h/1"), Row("http://mega/file/a"), Row("http://mega/file/b"),
                           Row("http://h/2"), Row("http://mega/file/c")},
                          1, 1);
    EXPECT_EQ(network.Requests(), (std::vector<Strings>{{"http://h/1"},
                                                        {"http://mega/file/a", "http://mega/file/b"},
                                                        {"http://h/2"},
                                                        {"http://mega/file/c"}}));
    EXPECT_EQ(network.MaxInFlight(), 1);
}

// Every row of a batch is started and animated while its request runs.
TEST_F(MegaBatchingTest, EveryRowOfABatchShowsAsInFlight) {
    // The delay spans about twelve tick intervals of 10ms, so ticks are due while the request
    // runs.
    for (int i = 0; i < 3; ++i)
        network.Set("http://mega/file/" + std::to_string(i), test::FakeAnswer::Status(200).WithDelay(120ms));
    Run({Row("http://mega/file/0"), Row("http://mega/file/1"), Row("http://mega/file/2")}, 1, 1);
    // All three rows start before the first one is done, though they share one request.
    EXPECT_EQ(observer.events, (Strings{"start 3", "row 0", "row 1", "row 2", "done 0 200", "done 1 200",
                                        "done 2 200", "end"}));
    for (const char* row : {"0:", "1:", "2:"})
        EXPECT_TRUE(std::any_of(observer.ticks.begin(), observer.ticks.end(), [row](const std::string& tick) {
            return tick.starts_with(row);
        })) << row;
}

TEST_F(MegaBatchingTest, AnAbortCutsOffTheWholeBatch) {
    // The answers would come well within the 5s time-out, so an ignored abort would show as 200 in
    // the rows.
    for (int i = 0; i < 3; ++i)
        network.Set("http://mega/file/" + std::to_string(i), test::FakeAnswer::Status(200).WithDelay(2s));
    TCheckOptions options;
    options.Timeout = 5s;
    TCheckRun run({Row("http://mega/file/0"), Row("http://mega/file/1"), Row("http://mega/file/2")}, options,
                  observer, network.Services());
    // Set once the run exists and before it is driven. Row 2 is the last of the batch, so by then
    // every row has been started.
    observer.onRowStarted = [&run](std::size_t index) {
        if (index == 2)
            run.RequestAbort();
    };
    run.RunToEnd();
    EXPECT_TRUE(run.Summary().Aborted);
    for (const TLinkItem& row : run.Rows())
        EXPECT_EQ(row.Result, 0);
    // The peak is 0 and not 1: an abort made while the rows are still being started keeps their
    // request from going out.
    EXPECT_EQ(network.MaxInFlight(), 0);
}

} // namespace
} // namespace bvlc
