#include "core/platform/sqlite_handle.h"
#include "core/results/results_store.h"
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "gui/app/check_controller.h"
#include "gui/ui/modal_helper.h"
#include "main_window_fixture.h"
#include "support/loopback_server.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

// The row as it was before any check.
TLinkItem Unchecked(const TLinkItem& row) {
    TLinkItem item;
    item.Link = row.Link;
    item.Supported = row.Supported;
    item.Unsupported = row.Unsupported;
    item.History.addedAt = row.History.addedAt;
    return item;
}

// Links /a, /b, /c … on a loopback server whose answers the test changes between runs; every
// request is logged. Real probes, so the window runs as it does for a user.
class ResultsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        server_.server().Get(R"(/(\w))",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 const std::lock_guard lock(mutex_);
                                 const std::string name = request.matches[1];
                                 requested_.insert(name);
                                 const auto found = statuses_.find(name);
                                 response.status = found == statuses_.end() ? 200 : found->second;
                             });
        server_.start();
    }
    void AddLinks(const std::string& names) {
        QString text;
        for (char name : names)
            text += QString::fromStdString(server_.url("/" + std::string(1, name))) + QLatin1Char('\n');
        window().addLinksFromText(text);
    }
    void SetStatus(const std::string& name, int status) {
        const std::lock_guard lock(mutex_);
        statuses_[name] = status;
    }
    std::set<std::string> TakeRequested() {
        const std::lock_guard lock(mutex_);
        return std::exchange(requested_, {});
    }
    // Runs a command that starts a check and waits (bounded) for the run's end.
    bool RunFrom(const std::function<void()>& command) {
        QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
        command();
        return finished.count() > 0 || finished.wait(20000);
    }
    QString CheckedText(int row) {
        return model().index(row, LinkListModel::CheckedColumn).data().toString();
    }
    std::filesystem::path Store() const { return ResultsStorePathIn(PrepareAppDataPath()); }
    std::vector<TLinkItem> Stored() const { return StartResultsStore(Store(), {}, 100ms).rows; }

    LoopbackServer server_;
    std::mutex mutex_;
    std::set<std::string> requested_;
    std::map<std::string, int> statuses_;
};

TEST_F(ResultsWindowTest, ChecksAgainWhatNeedsItAndMarksWhatChanged) {
    AddLinks("abc");
    SetStatus("c", 404);
    ASSERT_TRUE(RunFrom([this] { action("checkAction").trigger(); }));
    EXPECT_EQ(TakeRequested(), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CheckedText(0), QStringLiteral("just now"));
    EXPECT_TRUE(model()
                    .index(0, LinkListModel::CheckedColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Checked on"));

    // Check asks nothing once every row has its result.
    SetStatus("a", 404);
    SetStatus("c", 200);
    ASSERT_TRUE(RunFrom([this] { action("checkAction").trigger(); }));
    EXPECT_TRUE(TakeRequested().empty());

    ASSERT_TRUE(RunFrom([this] { action("checkAgainNotOkAction").trigger(); }));
    EXPECT_EQ(TakeRequested(), std::set<std::string>{"c"});
    EXPECT_EQ(CheckedText(2), QStringLiteral("just now · back online"));

    SelectRows({0});
    ASSERT_TRUE(RunFrom([this] { action("checkAgainSelectedAction").trigger(); }));
    EXPECT_EQ(TakeRequested(), std::set<std::string>{"a"});
    EXPECT_EQ(CheckedText(0), QStringLiteral("just now · newly dead"));
    EXPECT_EQ(CheckedText(1), QStringLiteral("just now"));
    EXPECT_TRUE(statusBar().Summary()->text().endsWith(QStringLiteral(" · 1 newly dead")))
        << statusBar().Summary()->text().toStdString();

    // The filter "Changed in the last check" shows the two rows whose verdict moved.
    auto* filter = Child<QComboBox>("filterStatus");
    filter->setCurrentIndex(filter->count() - 1);
    ASSERT_EQ(view().rowCount(), 2);
    EXPECT_EQ(view().mapToSource(view().index(0, 0)).row(), 0);
    EXPECT_EQ(view().mapToSource(view().index(1, 0)).row(), 2);

    // Every result and its history are in the store.
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(Stored(), model().rows());
}

// Results are stored as they arrive, so a window that goes without closing keeps them, and the
// next Check asks only for the rows not checked yet.
TEST_F(ResultsWindowTest, TheNextStartGoesOnWithTheRowsNotCheckedYet) {
    AddLinks("abcd");
    GatedProbes probes;
    StartHeldRun(probes);
    FinishHeldRun(probes);
    ASSERT_TRUE(window().flushResults());
    std::vector<TLinkItem> half = Stored();
    ASSERT_EQ(half.size(), 4u);
    half[2] = Unchecked(half[2]);
    half[3] = Unchecked(half[3]);
    window_.reset();
    {
        auto store = ResultsStore::open(Store(), 100ms).store;
        ASSERT_TRUE(store->replaceRows(half).ok());
    }
    RecreateWindow();
    ASSERT_EQ(model().rows(), half);
    window().setProbeServices({});
    ASSERT_TRUE(RunFrom([this] { action("checkAction").trigger(); }));
    EXPECT_EQ(TakeRequested(), (std::set<std::string>{"c", "d"}));
}

TEST_F(ResultsWindowTest, ChecksAgainTheLinksNotCheckedForSomeDays) {
    // One check time for the whole first run: on the real clock its rows could straddle a second
    // and the later ones would then be a moment short of three days.
    const StoreTime checked(std::chrono::seconds(1'800'000'000));
    model().setClock([checked] { return checked; });
    AddLinks("abc");
    ASSERT_TRUE(RunFrom([this] { action("checkAction").trigger(); }));
    TakeRequested();
    AddLinks("d");
    ASSERT_EQ(model().rows()[2].History.checkedAt, checked);
    model().setClock([checked] { return checked + std::chrono::hours(24 * 3); });
    model().refreshCheckedAges();
    EXPECT_EQ(CheckedText(0), QStringLiteral("3 days ago"));
    EXPECT_EQ(CheckedText(3), QString());

    ASSERT_TRUE(RunFrom([this] { window().checkLinksNotCheckedFor(4); }));
    EXPECT_EQ(TakeRequested(), std::set<std::string>{"d"});
    ASSERT_TRUE(RunFrom([this] { window().checkLinksNotCheckedFor(3); }));
    EXPECT_EQ(TakeRequested(), (std::set<std::string>{"a", "b", "c"}));
}

// What bvlc-check --state wrote opens in the window, and the window's results go back there.
TEST_F(ResultsWindowTest, OpensAStoreGivenByNameAndKeepsResultsThere) {
    const std::filesystem::path other = environment_.root() / "nightly.db";
    TLinkItem stored;
    stored.Link = server_.url("/x");
    stored.Result = 404;
    stored.History.checkedAt = StoreTime(std::chrono::seconds(1'800'000'000));
    {
        auto store = ResultsStore::open(other, 100ms).store;
        ASSERT_TRUE(store->writeRows({{0, stored}}).ok());
    }
    AddLinks("a");
    ASSERT_TRUE(window().openResultsFile(QString::fromStdString(other.string())));
    ASSERT_EQ(model().rows(), std::vector<TLinkItem>{stored});
    ASSERT_TRUE(RunFrom([this] { action("checkAgainNotOkAction").trigger(); }));
    ASSERT_TRUE(window().flushResults());
    const std::vector<TLinkItem> after = StartResultsStore(other, {}, 100ms).rows;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Result, 200);
    EXPECT_EQ(after[0].History.previousVerdict, TLinkVerdict::Dead);
    EXPECT_EQ(Stored().size(), 1u) << "the data folder's store keeps its own list";
}

// The results store is the window's list keeper: a store it cannot write (another process holds
// its lock) is told as a failed save of the list, once, and asked about on close; once the store
// takes the results again, nothing is asked.
TEST_F(ResultsWindowTest, AStoreThatCannotBeWrittenIsToldAsAFailedSave) {
    AddLinks("ab");
    ASSERT_TRUE(window().flushResults());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Store().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const SqliteConnection other(raw);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(RunFrom([this] { action("checkAction").trigger(); }));
    const QString told = QStringLiteral("The list could not be saved to %1: ").arg(Store().c_str());
    EXPECT_TRUE(statusBar().currentMessage().startsWith(told)) << statusBar().currentMessage().toStdString();
    int asked = 0;
    test::WhenModalShows<QMessageBox>([&](QMessageBox* question) {
        ASSERT_NE(question, nullptr);
        ++asked;
        EXPECT_TRUE(question->text().startsWith(told)) << question->text().toStdString();
        EXPECT_TRUE(question->text().endsWith(QStringLiteral(" \u2014 Export it now?")));
        question->button(QMessageBox::No)->click();
    });
    window().close();
    EXPECT_EQ(asked, 1);
    window().show();

    ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    bool askedAfterAGoodSave = false;
    bool guardRan = false;
    test::WhenModalShows<QMessageBox>(
        [&](QMessageBox* question) {
            guardRan = true;
            askedAfterAGoodSave = question != nullptr;
            if (question != nullptr)
                question->button(QMessageBox::No)->click();
        },
        200);
    window().close();
    // A question would have come within close(); the guard still refers to this test's locals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guardRan; }));
    EXPECT_FALSE(askedAfterAGoodSave);
    EXPECT_EQ(Stored(), model().rows()) << "the results held back went in once the store was free";
}

TEST_F(ResultsWindowTest, ADamagedStoreIsSetAsideAndSaidOnce) {
    window_.reset();
    for (const char* end : {"", "-wal", "-shm"})
        std::filesystem::remove(Store().string() + end);
    std::ofstream(Store(), std::ios::binary) << std::string(4096, 'x');
    RecreateWindow();
    EXPECT_TRUE(model().isEmpty());
    QMessageBox* message = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        message = window().findChild<QMessageBox*>(QStringLiteral("resultsStoreMessage"));
        return message != nullptr;
    }));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("results.db.damaged-")))
        << message->text().toStdString();
    message->accept();
    AddLinks("a");
    window().close();
    RecreateWindow();
    // The message is posted when the window is first shown: once posted events have run, it is
    // there or never comes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().findChild<QMessageBox*>(QStringLiteral("resultsStoreMessage")), nullptr)
        << "said once";
    EXPECT_EQ(model().rowCount(), 1);
}

} // namespace
} // namespace bvlc::test
