// Several named lists in the real window: made, renamed, deleted, switched, rows moved and copied
// between them, each in its own store, all back after a restart; and their checks on a schedule.
#include "core/results/list_catalogue_file.h"
#include "core/results/store_rows_added.h"
#include "core/settings/app_data_path.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/list_chooser.h"
#include "gui/app/list/list_panel.h"
#include "gui/app/list/list_scheduler.h"
#include "gui/ui/modal_helper.h"
#include "main_window_fixture.h"
#include "support/named_links_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>

#include <fstream>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

constexpr StoreTime Noon{std::chrono::seconds(1'800'000'000)};

// Links /a, /b … on a loopback server.
class WatchedListsWindowTest : public MainWindowTest {
protected:
    QString url(char name) { return QString::fromStdString(m_server.url(std::string(1, name))); }
    void addLinks(const std::string& names) {
        QString text;
        for (char name : names)
            text += url(name) + QLatin1Char('\n');
        window().addLinksFromText(text);
    }
    QStringList urls(const std::string& names) {
        QStringList list;
        for (char name : names)
            list.append(url(name));
        return list;
    }
    void killLink(const std::string& name) { m_server.setStatus(name, 404); }
    QListWidget& chooser() { return *child<QListWidget>("listChooser"); }
    QStringList panelNames() {
        QStringList names;
        for (int i = 0; i < chooser().count(); ++i)
            names.append(chooser().item(i)->data(Qt::UserRole).toString());
        return names;
    }
    QString panelSummary(int row) { return chooser().item(row)->text().section(QLatin1Char('\n'), 1); }
    std::filesystem::path dataFolder() const { return prepareAppDataPath(); }
    std::vector<LinkItem> storedRows(const char* fileName) {
        std::vector<LinkItem> rows;
        for (const StoredRow& row : readStoreRows(dataFolder() / fileName, 500ms).rows)
            rows.push_back(row.item);
        return rows;
    }
    void triggerIn(const char* menuName, const char* actionName) {
        QMenu& menu = this->menu(menuName);
        emit menu.aboutToShow();
        action(actionName).trigger();
    }

    // "Links" shown with a, b (dead) and c; "Forum A" with c.
    void makeTwoLists() {
        addLinks("abc");
        setResult(1, 404);
        ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum A")));
        addLinks("c");
        ASSERT_TRUE(window().showListAt(0));
    }

    NamedLinksServer m_server;
};

TEST_F(WatchedListsWindowTest, ListsAreMadeRenamedSwitchedAndDeletedEachInItsOwnStore) {
    addLinks("ab");
    EXPECT_FALSE(child<ListPanel>("listPanel")->isVisibleTo(&window())) << "one list needs no chooser";
    selectRows({0});
    EXPECT_EQ(grid().rowDragPayload(), nullptr) << "one list: no other to drag rows to";

    ASSERT_TRUE(window().addNamedList(QStringLiteral(" Forum A ")));
    EXPECT_TRUE(child<ListPanel>("listPanel")->isVisibleTo(&window()));
    EXPECT_EQ(panelNames(), (QStringList{QStringLiteral("Links"), QStringLiteral("Forum A")}));
    EXPECT_EQ(chooser().currentRow(), 1);
    EXPECT_TRUE(links().isEmpty()) << "a new list starts empty";
    addLinks("c"); // pasted links go to the list shown
    EXPECT_EQ(panelSummary(1), QStringLiteral("0 OK · 0 dead · 1 not checked"));

    // A name another list has, in any case, is refused and told.
    EXPECT_FALSE(window().addNamedList(QStringLiteral("links")));
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("There is already a list named ‘links’."));
    EXPECT_FALSE(window().renameListAt(1, QStringLiteral("LINKS")));
    ASSERT_TRUE(window().renameListAt(1, QStringLiteral("Forum B")));

    chooser().setCurrentRow(0); // as a click on the panel does
    EXPECT_EQ(links(), urls("ab"));
    EXPECT_EQ(panelSummary(1), QStringLiteral("0 OK · 0 dead · 1 not checked"));
    chooser().setCurrentRow(1);
    EXPECT_EQ(links(), urls("c"));
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(storedRows("list-2.db").size(), 1U);
    EXPECT_EQ(storedRows("results.db").size(), 2U);

    // Delete asks first; No keeps the list.
    bool asked = false;
    whenModalShows<QMessageBox>([&](QMessageBox* question) {
        ASSERT_NE(question, nullptr);
        asked = true;
        EXPECT_EQ(question->text(),
                  QStringLiteral("Delete the list ‘Forum B’ with its 1 links and their results?"));
        question->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(window().deleteListAt(1));
    EXPECT_TRUE(asked);
    EXPECT_EQ(panelNames().size(), 2);

    ASSERT_TRUE(window().addNamedList(QStringLiteral("Blog")));
    addLinks("d");
    ASSERT_TRUE(window().showListAt(1));
    ASSERT_TRUE(window().deleteListAt(1, false)); // the shown list: the next one is shown
    EXPECT_EQ(panelNames(), (QStringList{QStringLiteral("Links"), QStringLiteral("Blog")}));
    EXPECT_EQ(links(), urls("d"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "list-2.db"));

    // Everything comes back after a restart, with the list last shown.
    recreateWindow();
    EXPECT_EQ(panelNames(), (QStringList{QStringLiteral("Links"), QStringLiteral("Blog")}));
    EXPECT_EQ(chooser().currentRow(), 1);
    EXPECT_EQ(links(), urls("d"));
    EXPECT_EQ(panelSummary(0), QStringLiteral("0 OK · 0 dead · 2 not checked"));
    ASSERT_TRUE(window().deleteListAt(0, false));
    EXPECT_FALSE(window().deleteListAt(0, false)) << "the last list stays";
    EXPECT_FALSE(child<ListPanel>("listPanel")->isVisibleTo(&window()));
}

TEST_F(WatchedListsWindowTest, RowsMoveAndCopyToAnotherListWithTheirResults) {
    ASSERT_NO_FATAL_FAILURE(makeTwoLists());

    selectRows({1, 2});
    triggerIn("moveRowsMenu", "moveRowsTo_1");
    EXPECT_EQ(links(), urls("a"));
    EXPECT_EQ(statusBar().currentMessage(),
              QStringLiteral("1 rows moved to ‘Forum A’ (1 were there already)"));
    EXPECT_EQ(panelSummary(1), QStringLiteral("0 OK · 1 dead · 1 not checked"));

    selectRows({0});
    triggerIn("copyRowsMenu", "copyRowsTo_1");
    EXPECT_EQ(links(), urls("a"));
    ASSERT_TRUE(window().showListAt(1));
    EXPECT_EQ(links(), urls("cba"));
    EXPECT_EQ(model().rows()[1].result, 404) << "a row takes its result along";
    window().undo(); // nothing of the other list is undone here
    EXPECT_EQ(links(), urls("cba"));
}

// Undo of a move takes the rows out of the other list again and back here with their results;
// Redo moves them once more. A row the other list held already stays there.
TEST_F(WatchedListsWindowTest, UndoOfAMoveTakesTheRowsBackOutOfTheOtherList) {
    ASSERT_NO_FATAL_FAILURE(makeTwoLists());
    selectRows({1, 2});
    triggerIn("moveRowsMenu", "moveRowsTo_1");
    ASSERT_EQ(links(), urls("a"));
    ASSERT_EQ(storedRows("list-2.db").size(), 2U);

    window().undo();
    EXPECT_EQ(links(), urls("abc"));
    EXPECT_EQ(model().rows()[1].result, 404) << "the row comes back with its result";
    ASSERT_EQ(storedRows("list-2.db").size(), 1U);
    EXPECT_EQ(storedRows("list-2.db")[0].link, url('c').toStdString());
    EXPECT_EQ(panelSummary(1), QStringLiteral("0 OK · 0 dead · 1 not checked"));

    window().redo();
    EXPECT_EQ(links(), urls("a"));
    const std::vector<LinkItem> moved = storedRows("list-2.db");
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[1].link, url('b').toStdString());
    EXPECT_EQ(moved[1].result, 404);
    EXPECT_EQ(panelSummary(1), QStringLiteral("0 OK · 1 dead · 1 not checked"));

    window().undo();
    EXPECT_EQ(links(), urls("abc"));
    // A store that cannot take them again: Redo keeps the rows here rather than lose them.
    std::filesystem::remove(dataFolder() / "list-2.db-wal");
    std::ofstream(dataFolder() / "list-2.db", std::ios::trunc)
        << "not a database, but long enough to look like the header of one....";
    window().redo();
    EXPECT_EQ(links(), urls("abc"));
    EXPECT_TRUE(
        statusBar().currentMessage().startsWith(QStringLiteral("The rows could not be added to ‘Forum A’: ")))
        << statusBar().currentMessage().toStdString();
}

// Rows dragged from the grid onto another list in the side panel move there (one Undo), or are
// copied with Ctrl held; the list under the pointer is the target. The shown list, the window and
// another program's drag take none of them.
TEST_F(WatchedListsWindowTest, RowsDraggedOntoAnotherListMoveThereOrWithCtrlAreCopied) {
    ASSERT_NO_FATAL_FAILURE(makeTwoLists());
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Blog")));
    ASSERT_TRUE(window().showListAt(0));
    selectRows({1, 2});
    const std::unique_ptr<QMimeData> payload = grid().rowDragPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->text(), url('b') + QStringLiteral("\r\n") + url('c') + QStringLiteral("\r\n"));

    auto& lists = static_cast<ListChooser&>(chooser());
    const auto at = [&](int list) { return lists.visualItemRect(lists.item(list)).center(); };
    const auto send = [&](QDropEvent& event) {
        QApplication::sendEvent(lists.viewport(), &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    const Qt::DropActions both = Qt::MoveAction | Qt::CopyAction;
    // A drag enters before it drops: only then does the drop come to the panel.
    const auto dropAt = [&](int list, Qt::KeyboardModifiers keys, const QMimeData& data) {
        QDragEnterEvent entering(at(list), both, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(lists.viewport(), &entering);
        QDropEvent drop(at(list), both, &data, Qt::LeftButton, keys);
        return send(drop);
    };
    QDragEnterEvent enter(at(0), both, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lists.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the panel takes the drag, its moves say where it may go";
    EXPECT_EQ(lists.dropTarget(), -1) << "the rows are in the shown list already";
    {
        struct Case {
            int list;
            Qt::KeyboardModifiers keys;
            Qt::DropAction wanted;
        };
        for (const Case& move :
             {Case{1, Qt::NoModifier, Qt::MoveAction}, Case{2, Qt::ControlModifier, Qt::CopyAction},
              Case{0, Qt::ControlModifier, Qt::IgnoreAction}}) {
            SCOPED_TRACE(move.list);
            QDragMoveEvent over(at(move.list), both, payload.get(), Qt::LeftButton, move.keys);
            EXPECT_EQ(send(over), move.wanted);
            EXPECT_EQ(lists.dropTarget(), move.wanted == Qt::IgnoreAction ? -1 : move.list);
        }
    }
    QDropEvent moveDrop(at(1), both, payload.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(moveDrop), Qt::MoveAction);
    EXPECT_EQ(lists.dropTarget(), -1) << "no target is shown after the drop";
    EXPECT_EQ(links(), urls("a"));
    EXPECT_EQ(storedRows("list-2.db").size(), 2U);
    window().undo();
    EXPECT_EQ(links(), urls("abc"));
    EXPECT_EQ(storedRows("list-2.db").size(), 1U);

    EXPECT_EQ(dropAt(2, Qt::ControlModifier, *payload), Qt::CopyAction);
    EXPECT_EQ(links(), urls("abc"));
    const std::vector<LinkItem> copied = storedRows("list-3.db");
    ASSERT_EQ(copied.size(), 2U);
    EXPECT_EQ(copied[0].result, 404) << "a row takes its result along";

    // Dropped on the grid or the window, the rows stay as they are.
    QDragEnterEvent onWindow(QPoint(5, 5), both, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &onWindow);
    EXPECT_FALSE(onWindow.isAccepted());
    EXPECT_EQ(dropAt(0, Qt::NoModifier, *payload), Qt::IgnoreAction);
    EXPECT_EQ(links(), urls("abc"));
    // Rows of another process are no rows for a list; neither is text (the window takes that as
    // links for the list shown, as anywhere else on it).
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-bvlc-rows"), "1\n" + url('d').toUtf8());
    EXPECT_EQ(dropAt(1, Qt::NoModifier, foreign), Qt::IgnoreAction);
    QMimeData text;
    text.setText(url('d'));
    dropAt(1, Qt::NoModifier, text);
    EXPECT_EQ(lists.dropTarget(), -1);
    EXPECT_EQ(storedRows("list-2.db").size(), 1U);
}

// File → Open results… brings another store's rows into the list shown, with their results.
TEST_F(WatchedListsWindowTest, OpenResultsJoinsAStoreToTheListShown) {
    const std::filesystem::path nightly = m_environment.root() / "nightly.db";
    LinkItem dead{url('b').toStdString()};
    dead.result = 404;
    dead.history.checkedAt = Noon;
    ASSERT_TRUE(addRowsToStore(nightly, {LinkItem{url('a').toStdString()}, dead}, 500ms).step.ok());
    dead.result = 200;
    dead.history.checkedAt = Noon + std::chrono::hours(6);
    {
        auto store = ResultsStore::open(nightly, 500ms).store;
        ASSERT_TRUE(store->writeRows({{1, dead}}).ok()) << "a second check";
    }
    const std::vector<std::string> both{url('b').toStdString()};
    ASSERT_EQ(readStoreChecks(nightly, both, 500ms).links.at(0).checks.size(), 2U);
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum A")));
    addLinks("a");
    ASSERT_TRUE(window().takeResultsFrom(QString::fromStdString(nightly.string())));
    EXPECT_EQ(links(), urls("ab"));
    EXPECT_EQ(model().rows()[1], dead);
    EXPECT_TRUE(statusBar().currentMessage().endsWith(QStringLiteral(" (1 were there already)")));
    // The rows bring their story of checks along.
    ASSERT_TRUE(window().flushResults());
    const std::vector<std::string> taken{url('b').toStdString()};
    ASSERT_EQ(readStoreChecks(dataFolder() / "list-2.db", taken, 500ms).links.size(), 1U);
    EXPECT_EQ(readStoreChecks(dataFolder() / "list-2.db", taken, 500ms).links[0].checks,
              readStoreChecks(nightly, taken, 500ms).links[0].checks);
    window().undo();
    EXPECT_EQ(links(), urls("a"));
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(storedRows("results.db").size(), 0U) << "the first list is not touched";
    const std::filesystem::path notAStore = m_environment.root() / "notes.db";
    std::ofstream(notAStore) << "not a database, but long enough to look like the header of one....";
    EXPECT_FALSE(window().takeResultsFrom(QString::fromStdString(notAStore.string())));
    EXPECT_TRUE(statusBar().currentMessage().contains(QStringLiteral(" could not be read: ")));
    EXPECT_EQ(links(), urls("a"));
}

TEST_F(WatchedListsWindowTest, AListOnAScheduleIsCheckedWhenDueOutOfSightAndTellsWhatDied) {
    addLinks("ab");
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum A")));
    addLinks("cd");
    // Checked a day ago, both OK then.
    for (int row : {0, 1}) {
        LinkItem item = model().rows()[static_cast<std::size_t>(row)];
        item.result = 200;
        item.history.checkedAt = Noon - 25h;
        ASSERT_TRUE(model().storeResult(row, item));
    }
    ASSERT_TRUE(window().showListAt(0));
    ListScheduler& scheduler = window().scheduler();
    scheduler.setClock([] { return Noon; });
    window().setProbeServices({});
    qRegisterMetaType<ScheduledCheckNews>();
    QSignalSpy ended(&scheduler, &ListScheduler::scheduledCheckEnded);

    scheduler.checkDueLists();
    EXPECT_FALSE(scheduler.isChecking()) << "no list has a schedule: nothing runs";
    window().setListSchedule(1, ListSchedule::Weekly);
    EXPECT_FALSE(scheduler.isChecking()) << "checked a day ago: not due weekly";

    killLink("d");
    setInternet(false);
    window().setListSchedule(1, ListSchedule::Daily);
    EXPECT_FALSE(scheduler.isChecking()) << "offline: it waits";
    setInternet(true);
    scheduler.checkDueLists();
    ASSERT_TRUE(scheduler.isChecking());
    EXPECT_FALSE(window().isCheckRunning()) << "the list shown is not the one checked";
    scheduler.checkDueLists(); // never two at once
    ASSERT_TRUE(ended.wait(20000));
    ASSERT_EQ(ended.count(), 1);
    const auto news = ended.at(0).at(0).value<ScheduledCheckNews>();
    EXPECT_EQ(news.list, 1U);
    EXPECT_EQ(news.newlyDead, std::vector<std::string>{url('d').toStdString()});
    EXPECT_TRUE(news.backOnline.empty());
    const std::vector<LinkItem> stored = storedRows("list-2.db");
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[1].result, 404);
    EXPECT_EQ(stored[1].history.checkedAt, Noon);
    EXPECT_EQ(panelSummary(1), QStringLiteral("1 OK · 1 dead · 0 not checked"));
    EXPECT_EQ(links(), urls("ab")) << "the shown list is untouched";

    // Checked just now: not due again until a day has passed on the clock.
    scheduler.checkDueLists();
    EXPECT_FALSE(scheduler.isChecking());

    // The shown list on a schedule is checked by the window's own run, where its rows show it.
    const qsizetype before = ended.count();
    window().setListSchedule(0, ListSchedule::Every6Hours);
    // A loopback answer can end the run before the call returns.
    ASSERT_TRUE(window().isCheckRunning() || ended.count() > before);
    ASSERT_TRUE(ended.count() > before || ended.wait(20000));
    EXPECT_EQ(ended.last().at(0).value<ScheduledCheckNews>().list, 0U);
    EXPECT_EQ(model().rows()[0].result, 200);

    // The schedule comes back after a restart.
    recreateWindow();
    const ListCatalogueLoad load = loadListCatalogue(dataFolder());
    EXPECT_EQ(load.catalogue.lists()[1].schedule, ListSchedule::Daily);
    EXPECT_EQ(load.catalogue.lists()[0].schedule, ListSchedule::Every6Hours);
}

} // namespace
} // namespace bvlc::test
