#include "core/check/verdict/status_meaning.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/results_store.h"
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "gui/app/list/check_controller.h"
#include "gui/ui/modal_helper.h"
#include "main_window_fixture.h"
#include "support/named_links_server.h"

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
LinkItem Unchecked(const LinkItem& row) {
    LinkItem item;
    item.link = row.link;
    item.supported = row.supported;
    item.unsupported = row.unsupported;
    item.history.addedAt = row.history.addedAt;
    return item;
}

// Links /a, /b, /c … on a loopback server whose answers the test changes between runs; every
// request is logged. Real probes, so the window runs as it does for a user.
class ResultsWindowTest : public MainWindowTest {
protected:
    void addLinks(const std::string& names) {
        QString text;
        for (char name : names)
            text += QString::fromStdString(m_server.url(std::string(1, name))) + QLatin1Char('\n');
        window().addLinksFromText(text);
    }
    void setStatus(const std::string& name, int status) { m_server.setStatus(name, status); }
    std::set<std::string> takeRequested() { return m_server.takeRequested(); }
    // Runs a command that starts a check and waits (bounded) for the run's end.
    bool runFrom(const std::function<void()>& command) {
        QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
        command();
        return finished.count() > 0 || finished.wait(20000);
    }
    QString checkedText(int row) {
        return model().index(row, LinkListModel::CheckedColumn).data().toString();
    }
    std::filesystem::path storePath() const { return resultsStorePathIn(prepareAppDataPath()); }
    std::vector<LinkItem> storedRows() const { return startResultsStore(storePath(), {}, 100ms).rows; }

    NamedLinksServer m_server;
};

TEST_F(ResultsWindowTest, ChecksAgainWhatNeedsItAndMarksWhatChanged) {
    addLinks("abc");
    setStatus("c", 404);
    ASSERT_TRUE(runFrom([this] { action("checkAction").trigger(); }));
    EXPECT_EQ(takeRequested(), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(checkedText(0), QStringLiteral("just now"));
    EXPECT_TRUE(model()
                    .index(0, LinkListModel::CheckedColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Checked on"));

    // Check asks nothing once every row has its result.
    setStatus("a", 404);
    setStatus("c", 200);
    ASSERT_TRUE(runFrom([this] { action("checkAction").trigger(); }));
    EXPECT_TRUE(takeRequested().empty());

    ASSERT_TRUE(runFrom([this] { action("checkAgainNotOkAction").trigger(); }));
    EXPECT_EQ(takeRequested(), std::set<std::string>{"c"});
    EXPECT_EQ(checkedText(2), QStringLiteral("just now · back online"));

    selectRows({0});
    ASSERT_TRUE(runFrom([this] { action("checkAgainSelectedAction").trigger(); }));
    EXPECT_EQ(takeRequested(), std::set<std::string>{"a"});
    EXPECT_EQ(checkedText(0), QStringLiteral("just now · newly dead"));
    EXPECT_EQ(checkedText(1), QStringLiteral("just now"));
    EXPECT_TRUE(statusBar().summary()->text().endsWith(QStringLiteral(" · 1 newly dead")))
        << statusBar().summary()->text().toStdString();

    // The filter "Changed in the last check" shows the two rows whose verdict moved.
    auto* filter = child<QComboBox>("filterStatus");
    filter->setCurrentIndex(filter->count() - 1);
    ASSERT_EQ(view().rowCount(), 2);
    EXPECT_EQ(view().mapToSource(view().index(0, 0)).row(), 0);
    EXPECT_EQ(view().mapToSource(view().index(1, 0)).row(), 2);

    // Every result and its history are in the store.
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(storedRows(), model().rows());
}

// results are stored as they arrive, so a window that goes without closing keeps them, and the
// next Check asks only for the rows not checked yet.
TEST_F(ResultsWindowTest, TheNextStartGoesOnWithTheRowsNotCheckedYet) {
    addLinks("abcd");
    GatedProbes probes;
    startHeldRun(probes);
    finishHeldRun(probes);
    ASSERT_TRUE(window().flushResults());
    std::vector<LinkItem> half = storedRows();
    ASSERT_EQ(half.size(), 4u);
    half[2] = Unchecked(half[2]);
    half[3] = Unchecked(half[3]);
    m_window.reset();
    {
        auto store = ResultsStore::open(storePath(), 100ms).store;
        ASSERT_TRUE(store->replaceRows(half).ok());
    }
    recreateWindow();
    ASSERT_EQ(model().rows(), half);
    window().setProbeServices({});
    ASSERT_TRUE(runFrom([this] { action("checkAction").trigger(); }));
    EXPECT_EQ(takeRequested(), (std::set<std::string>{"c", "d"}));
}

TEST_F(ResultsWindowTest, ChecksAgainTheLinksNotCheckedForSomeDays) {
    // One check time for the whole first run: on the real clock its rows could straddle a second
    // and the later ones would then be a moment short of three days.
    const StoreTime checked(std::chrono::seconds(1'800'000'000));
    model().setClock([checked] { return checked; });
    addLinks("abc");
    ASSERT_TRUE(runFrom([this] { action("checkAction").trigger(); }));
    takeRequested();
    addLinks("d");
    ASSERT_EQ(model().rows()[2].history.checkedAt, checked);
    model().setClock([checked] { return checked + std::chrono::hours(24 * 3); });
    model().refreshCheckedAges();
    EXPECT_EQ(checkedText(0), QStringLiteral("3 days ago"));
    EXPECT_EQ(checkedText(3), QString());

    ASSERT_TRUE(runFrom([this] { window().checkLinksNotCheckedFor(4); }));
    EXPECT_EQ(takeRequested(), std::set<std::string>{"d"});
    ASSERT_TRUE(runFrom([this] { window().checkLinksNotCheckedFor(3); }));
    EXPECT_EQ(takeRequested(), (std::set<std::string>{"a", "b", "c"}));
}

// What bvlc-check --state wrote opens in the window, and the window's results go back there.
TEST_F(ResultsWindowTest, OpensAStoreGivenByNameAndKeepsResultsThere) {
    const std::filesystem::path other = m_environment.root() / "nightly.db";
    LinkItem stored;
    stored.link = m_server.url("x");
    stored.result = 404;
    stored.history.checkedAt = StoreTime(std::chrono::seconds(1'800'000'000));
    {
        auto store = ResultsStore::open(other, 100ms).store;
        ASSERT_TRUE(store->writeRows({{0, stored}}).ok());
    }
    addLinks("a");
    ASSERT_TRUE(window().openResultsFile(QString::fromStdString(other.string())));
    ASSERT_EQ(model().rows(), std::vector<LinkItem>{stored});
    ASSERT_TRUE(runFrom([this] { action("checkAgainNotOkAction").trigger(); }));
    ASSERT_TRUE(window().flushResults());
    const std::vector<LinkItem> after = startResultsStore(other, {}, 100ms).rows;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].result, 200);
    EXPECT_EQ(after[0].history.previousVerdict, StatusMeaning::Dead);
    EXPECT_EQ(storedRows().size(), 1u) << "the data folder's store keeps its own list";
}

// The results store is the window's list keeper: a store it cannot write (another process holds
// its lock) is told as a failed save of the list, once, and asked about on close; once the store
// takes the results again, nothing is asked.
TEST_F(ResultsWindowTest, AStoreThatCannotBeWrittenIsToldAsAFailedSave) {
    addLinks("ab");
    ASSERT_TRUE(window().flushResults());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(storePath().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const SqliteConnection other(raw);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(runFrom([this] { action("checkAction").trigger(); }));
    const QString told = QStringLiteral("The list could not be saved to %1: ").arg(storePath().c_str());
    EXPECT_TRUE(statusBar().currentMessage().startsWith(told)) << statusBar().currentMessage().toStdString();
    int asked = 0;
    test::whenModalShows<QMessageBox>([&](QMessageBox* question) {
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
    test::whenModalShows<QMessageBox>(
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
    EXPECT_EQ(storedRows(), model().rows()) << "the results held back went in once the store was free";
}

TEST_F(ResultsWindowTest, ADamagedStoreIsSetAsideAndSaidOnce) {
    m_window.reset();
    for (const char* end : {"", "-wal", "-shm"})
        std::filesystem::remove(storePath().string() + end);
    std::ofstream(storePath(), std::ios::binary) << std::string(4096, 'x');
    recreateWindow();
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
    addLinks("a");
    window().close();
    recreateWindow();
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
