/*
 * Checks on which thread a MEGA folder listing is read and what a time-out, a cancel or the end of
 * the engine does to a reading under way. A hook in the engine passes the work for a large listing
 * to a helper that holds the worker thread until the test releases it or a stop is requested.
 * Results arrive through a completion callback and are collected by ticket, so a test can wait for
 * one link while another is held. The final test leaves the helpers out and sends a huge listing
 * through a complete run.
 */
#include "core/check/mega/mega_folder.h"
#include "core/check/mega/mega_probe.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "recording_observer.h"
#include "support/fake_mega_api.h"
#include "support/jumping_clock.h"
#include "support/network_isolation.h"
#include "support/test_certificate.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

// The reading of a listing, held on its worker thread until the test lets it go (or the engine
// asks it to stop): a listing that takes as long as the test wants, without real waiting.
class HeldReading {
public:
    // Runs on the worker through the engine's runWork hook: reports its arrival, blocks, and then
    // does the real work even when a stop ended the wait. The lock is given up before work.run, so
    // entered and sawStop can be called during the reading.
    ProbeResult run(const BatchProbe::Work& work, const std::stop_token& stop) {
        {
            std::unique_lock lock(m_mutex);
            ++m_entered;
            m_changed.notify_all();
            // Wakes on release or on a stop request. Without the stop token, destroying the engine
            // while a reading is held would wait forever.
            m_changed.wait(lock, stop, [this] { return m_released; });
            // Noted once, right after the wait; a stop that comes later, during the reading
            // itself, does not show in sawStop.
            m_sawStop = stop.stop_requested();
            if (m_beforeReading)
                m_beforeReading();
        }
        return work.run(stop);
    }
    // Blocks without a time limit until a first reading has begun. The count is not reset, so
    // after that it returns at once.
    void waitEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered > 0; });
    }
    // Stays in force, so later readings pass without a stop. The callback runs on the worker while
    // m_mutex is held and must not call back into this object, which would deadlock.
    void release(std::function<void()> beforeReading = {}) {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_beforeReading = std::move(beforeReading);
        m_changed.notify_all();
    }
    int entered() {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    bool sawStop() {
        std::lock_guard lock(m_mutex);
        return m_sawStop;
    }

private:
    std::mutex m_mutex;
    // The _any variant is needed because std::condition_variable has no wait that takes a stop
    // token.
    std::condition_variable_any m_changed;
    int m_entered = 0;
    bool m_released = false;
    bool m_sawStop = false;
    std::function<void()> m_beforeReading;
};

// Findings as the engine delivers them, by ticket.
class Findings {
public:
    // The callback keeps a pointer to this object, which must therefore outlive the engine. The
    // middle argument is ignored: ask sends one link per request, so the ticket alone identifies
    // the result.
    ProbeEngine::LinkCompletion completion() {
        return [this](ProbeEngine::Ticket ticket, std::size_t, ProbeResult result) {
            std::lock_guard lock(m_mutex);
            m_results[ticket] = std::move(result);
            m_changed.notify_all();
        };
    }
    // Blocks without a time limit and returns a copy; the entry stays, so has remains true
    // afterwards.
    ProbeResult waitFor(ProbeEngine::Ticket ticket) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_results.contains(ticket); });
        return m_results[ticket];
    }
    // Does not wait, so false means "not so far". That proves something just where the reading is
    // known to be held or the engine is gone.
    bool has(ProbeEngine::Ticket ticket) {
        std::lock_guard lock(m_mutex);
        return m_results.contains(ticket);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<ProbeEngine::Ticket, ProbeResult> m_results;
};

// A folder of `files` files of 10 bytes, each a file node whose parent is the root.
std::string listingOf(std::size_t files, const std::string& parent = "Root0000") {
    std::string listing = R"([{"f":[{"h":"Root0000","p":"Owner000","t":1,"a":"x","k":"y"})";
    for (std::size_t i = 0; i < files; ++i)
        listing += R"(,{"h":"F)" + std::to_string(i) + R"(","p":")" + parent + R"(","t":0,"s":10})";
    return listing + "]}]";
}

std::string folderLink(const std::string& id) {
    return "https://mega.nz/folder/" + id + "#AAAAAAAAAAAAAAAAAAAAAA";
}

class MegaFolderWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.set("CURL_CA_BUNDLE", m_certificate.pemFile().string());
        m_env.set("BVLC_MEGA_API_URL", m_api.url());
        m_env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
        m_api.setFolder("Big00001", m_bigListing);
        m_api.setFolder("Small001", listingOf(3));
        m_api.setLiveFile("File0001", 1234, "");
        // Guards the tests against hanging: a listing at or below this size would be read without
        // the worker, and waitEntered would never return.
        ASSERT_GT(m_bigListing.size(), MegaFolderInlineAnswerSize);
        CurlProbeEngine::Hooks hooks;
        // Deadlines set by ask come from this clock too, so a jump can make a link run out of time
        // without real waiting.
        hooks.clock = m_clock;
        hooks.runWork = [this](const BatchProbe::Work& work, const std::stop_token& stop) {
            return m_reading.run(work, stop);
        };
        m_engine = std::make_unique<CurlProbeEngine>(networkSettingsFromEnvironment(), std::move(hooks));
    }

    ProbeEngine::Ticket ask(const std::string& link, std::chrono::seconds timeout = 60s) {
        return m_engine->startMegaBatch(MegaBatchRequest{{link}, m_clock->now() + timeout},
                                        m_findings.completion());
    }

    test::NetworkTestEnvironment m_env;
    test::TestCertificate m_certificate;
    test::FakeMegaApi m_api{m_certificate};
    std::string m_bigListing = listingOf(5000);
    std::shared_ptr<test::JumpingClock> m_clock = std::make_shared<test::JumpingClock>();
    HeldReading m_reading;
    Findings m_findings;
    // Declared last and so destroyed first, while the clock, the reading and the findings that its
    // threads use still exist.
    std::unique_ptr<CurlProbeEngine> m_engine;
};

TEST_F(MegaFolderWorkTest, OtherLinksAreAnsweredWhileALargeListingIsRead) {
    const ProbeResult small = m_findings.waitFor(ask(folderLink("Small001")));
    EXPECT_EQ(small.status, 200) << small.evidence;
    EXPECT_EQ(m_reading.entered(), 0) << "a small listing is read on the engine's thread";

    const ProbeEngine::Ticket big = ask(folderLink("Big00001"));
    m_reading.waitEntered();
    // Would never return if the held listing blocked the engine's own thread, so getting an answer
    // here is already the main proof.
    const ProbeResult file = m_findings.waitFor(ask("https://mega.nz/file/File0001#AAAAAAAAAAAAAAAAAAAAAA"));
    EXPECT_EQ(file.status, 200) << file.evidence;
    const ProbeResult otherFolder = m_findings.waitFor(ask(folderLink("Small001")));
    EXPECT_EQ(otherFolder.status, 200) << otherFolder.evidence;
    EXPECT_FALSE(m_findings.has(big));

    m_reading.release();
    const ProbeResult listed = m_findings.waitFor(big);
    EXPECT_EQ(listed.status, 200) << listed.evidence;
    // 5000 files of 10 bytes each.
    EXPECT_EQ(listed.fileSize, 50000);
    EXPECT_NE(listed.evidence.find("folder, 5000 files"), std::string::npos) << listed.evidence;
    EXPECT_EQ(m_reading.entered(), 1);
}

// The link's time-out covers the reading: a deadline that passes while the listing is read ends
// the link there and then and asks the reading to stop; a reading that ends late does not count.
TEST_F(MegaFolderWorkTest, AListingReadPastTheLinksTimeOutIsATimeOut) {
    const ProbeEngine::Ticket held = ask(folderLink("Big00001"), 5s);
    m_reading.waitEntered();
    // The deadline was 5 s ahead, so a jump of 6 s passes it. The wake afterwards makes the engine
    // look at the clock again while the reading is still held.
    m_clock->jumpTo(m_clock->now() + 6s);
    m_engine->wake();
    const ProbeResult cut = m_findings.waitFor(held);
    EXPECT_EQ(cut.cause, FailureCause::TimedOut) << cut.evidence;
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.evidence, "MEGA API: reading the folder listing took longer than the time-out");
    m_engine.reset(); // waits for the reading, which the stop has let go
    EXPECT_TRUE(m_reading.sawStop());
}

TEST_F(MegaFolderWorkTest, AReadingThatEndsAfterTheDeadlineDoesNotCount) {
    const ProbeEngine::Ticket late = ask(folderLink("Big00001"), 5s);
    m_reading.waitEntered();
    // The clock jumps on the worker, between the release and the reading, so the listing is
    // complete but its deadline has passed. sawStop was noted before the jump and so has to be
    // false.
    m_reading.release([this] { m_clock->jumpTo(m_clock->now() + 6s); });
    const ProbeResult result = m_findings.waitFor(late);
    EXPECT_EQ(result.cause, FailureCause::TimedOut) << result.evidence;
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(m_reading.sawStop());
}

TEST_F(MegaFolderWorkTest, CancellingOrEndingTheEngineStopsTheReading) {
    const ProbeEngine::Ticket cancelled = ask(folderLink("Big00001"));
    m_reading.waitEntered();
    m_engine->cancel(cancelled);
    m_engine.reset(); // returns only once the reading has ended
    EXPECT_TRUE(m_reading.sawStop());
    // Checked after the engine has gone, when no late completion can arrive any more: a cancelled
    // ticket gets no result at all.
    EXPECT_FALSE(m_findings.has(cancelled));
}

// A one-link call (no engine) reads a large listing itself, on the calling thread.
TEST_F(MegaFolderWorkTest, AOneLinkCallReadsALargeListingItself) {
    // Finds the fake API through the environment set in SetUp. The hook belongs to m_engine, which
    // this call does not use, so the reading is not held and the count stays 0.
    const ProbeResult listed = inetMegaProbe(folderLink("Big00001"));
    EXPECT_EQ(listed.status, 200) << listed.evidence;
    EXPECT_EQ(listed.fileSize, 50000);
    EXPECT_NE(listed.evidence.find("folder, 5000 files"), std::string::npos) << listed.evidence;
    EXPECT_EQ(m_reading.entered(), 0);
}

// The hostile listing: 400 000 file nodes under a parent loop, about 20 MB, read through a whole
// run on the real engine and its workers.
TEST(MegaFolderRunTest, AListingOfFourHundredThousandNodesUnderALoopGivesItsBoundedVerdict) {
    test::NetworkTestEnvironment env;
    test::TestCertificate certificate;
    test::FakeMegaApi api(certificate);
    env.set("CURL_CA_BUNDLE", certificate.pemFile().string());
    env.set("BVLC_MEGA_API_URL", api.url());
    env.set("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test");
    // LoopA001 and LoopB002 name each other as parent. Going up from a file leads from one to the
    // other and back without ever reaching Root0000, so a walk with no bound would not end.
    std::string listing = R"([{"f":[{"h":"Root0000","p":"Owner000","t":1,"a":"x","k":"y"},)"
                          R"({"h":"LoopA001","p":"LoopB002","t":1},{"h":"LoopB002","p":"LoopA001","t":1})";
    for (int i = 0; i < 400'000; ++i)
        listing += R"(,{"h":"F)" + std::to_string(i) + R"(","p":"LoopA001","t":0,"s":10})";
    listing += "]}]";
    api.setFolder("Huge0001", std::move(listing));
    api.setLiveFile("File0001", 1234, "");

    CheckOptions options;
    options.timeout = 60s;
    test::RecordingObserver observer;
    CheckRun run({test::testRow(folderLink("Huge0001")),
                  test::testRow("https://mega.nz/file/File0001#AAAAAAAAAAAAAAAAAAAAAA")},
                 options, observer, defaultProbeServices(std::make_shared<CurlProbeEngine>()));
    run.runToEnd();
    const LinkItem& folder = run.rows()[0];
    EXPECT_EQ(linkVerdict(folder), LinkVerdict::Ok) << folder.evidence;
    // No partial sum is reported: the files claim 400 000 × 10 = 4 000 000 bytes, but a listing
    // over the node limit is not counted. The folder still exists, hence the Ok verdict.
    EXPECT_EQ(folder.fileSize, 0);
    EXPECT_NE(
        folder.evidence.str().find("more than " + std::to_string(MaxMegaFolderNodes) + " nodes, not counted"),
        std::string::npos)
        << folder.evidence;
    // The file in the same run must get its normal answer despite the huge listing beside it.
    EXPECT_EQ(linkVerdict(run.rows()[1]), LinkVerdict::Ok) << run.rows()[1].evidence;
}

} // namespace
} // namespace bvlc
