// The window as a workplace: sorting and filtering the grid, the list commands with Undo and
// Redo, export, stopping a run, and the kept list.
#include "core/results/kept_list_codec.h"
#include "core/results/kept_list_file.h"
#include "core/results/list_keeper.h"
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "core/settings/settings_table.h"
#include "gui/main_window_fixture.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/title_room.h"
#include "support/file_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <ostream>

#include <zlib.h>

namespace bvlc::test {
namespace {

class WorkplaceTest : public MainWindowTest {
public:
    // The list rows in the order the grid shows them.
    std::vector<int> shownRows() {
        std::vector<int> rows;
        for (int shown = 0; shown < view().rowCount(); ++shown)
            rows.push_back(view().mapToSource(view().index(shown, 0)).row());
        return rows;
    }

    void filter(int choice, const QString& text = QString()) {
        child<QComboBox>("filterStatus")->setCurrentIndex(choice);
        child<QLineEdit>("filterText")->setText(text);
    }

    static std::filesystem::path keptList() { return keptListPathIn(prepareAppDataPath()); }
    static std::filesystem::path store() { return resultsStorePathIn(prepareAppDataPath()); }
};

struct ShowCase {
    const char* name;
    int filter; // All, Not OK, OK, Unchecked
    QString text;
    int sortColumn; // -1: no sort
    Qt::SortOrder order;
    std::vector<int> shown;
};
// The case's name, not its bytes, in test listings and failure messages.
void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkplaceShowTest : public WorkplaceTest, public ::testing::WithParamInterface<ShowCase> {};

// Sorting and filtering change only what the grid shows: the list, its copy order and its check
// order stay as they were.
TEST_P(WorkplaceShowTest, ShowsTheRowsInTheChosenOrder) {
    const ShowCase& c = GetParam();
    addCheckedLinks();
    window().addLinksFromText(QStringLiteral("https://EXAMPLE.org/Zebra"));
    const QStringList before = links();
    filter(c.filter, c.text);
    grid().sortByColumn(c.sortColumn, c.order);
    EXPECT_EQ(shownRows(), c.shown);
    EXPECT_EQ(links(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkplaceShowTest,
    ::testing::Values(
        ShowCase{"list_order_at_first", 0, {}, -1, Qt::AscendingOrder, {0, 1, 2, 3, 4, 5}},
        ShowCase{
            "number_descending", 0, {}, LinkListModel::NumberColumn, Qt::DescendingOrder, {5, 4, 3, 2, 1, 0}},
        // OK first, then dead, server error, unchecked; equal statuses in list order.
        ShowCase{"status", 0, {}, LinkListModel::StatusColumn, Qt::AscendingOrder, {0, 1, 4, 3, 2, 5}},
        ShowCase{"link", 0, {}, LinkListModel::LinkColumn, Qt::AscendingOrder, {5, 0, 1, 2, 3, 4}},
        ShowCase{"not_ok", 1, {}, -1, Qt::AscendingOrder, {1, 3, 4}},
        ShowCase{"ok", 2, {}, -1, Qt::AscendingOrder, {0}},
        ShowCase{"unchecked", 3, {}, -1, Qt::AscendingOrder, {2, 5}},
        ShowCase{"text_any_case", 0, QStringLiteral("example.ORG"), -1, Qt::AscendingOrder, {5}},
        ShowCase{"text_and_status", 1, QStringLiteral("com/4"), -1, Qt::AscendingOrder, {3}},
        ShowCase{"not_ok_by_status_descending",
                 1,
                 {},
                 LinkListModel::StatusColumn,
                 Qt::DescendingOrder,
                 {3, 4, 1}}),
    [](const ::testing::TestParamInfo<ShowCase>& testCase) { return std::string(testCase.param.name); });

// Selected rows map back to the list whatever the grid shows: copy in list order, delete the
// right rows, select dead ones among the rows shown.
TEST_F(WorkplaceTest, CommandsOnSelectedRowsWorkOnTheListRowsBehindTheGrid) {
    addCheckedLinks();
    grid().sortByColumn(LinkListModel::NumberColumn, Qt::DescendingOrder);
    selectRows({4, 0, 2});
    window().copyLinks();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("https://example.com/1\r\nhttps://example.com/3\r\nhttps://example.com/5\r\n"));
    action("selectDeadAction").trigger();
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 4}));
    filter(1);
    action("selectNotOkAction").trigger();
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3, 4}));
    window().deleteLinks();
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/3"}));
    EXPECT_EQ(view().rowCount(), 0);
    action("copyOkAction").trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://example.com/1\r\n"));
}

// A pasted row the filter hides is not selected; the check order is the list's.
TEST_F(WorkplaceTest, PasteUnderAFilterAndACheckRunKeepTheListOrder) {
    addCheckedLinks();
    filter(2);
    window().addLinksFromText(QStringLiteral("https://example.com/6"));
    EXPECT_TRUE(selectedRows().empty());
    grid().sortByColumn(LinkListModel::NumberColumn, Qt::DescendingOrder);
    GatedProbes probes;
    std::vector<int> started;
    QObject::connect(&model(), &LinkListModel::dataChanged, [&](const QModelIndex& cell) {
        if (model().isProbed(cell.row()) &&
            std::find(started.begin(), started.end(), cell.row()) == started.end())
            started.push_back(cell.row());
    });
    startHeldRun(probes);
    finishHeldRun(probes);
    ASSERT_FALSE(started.empty());
    EXPECT_TRUE(std::is_sorted(started.begin(), started.end()));
}

struct UndoCase {
    const char* name;
    std::function<void(WorkplaceTest&)> change;
    QStringList after;
};
// The case's name, not its bytes, in test listings and failure messages.
void PrintTo(const UndoCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkplaceUndoTest : public WorkplaceTest, public ::testing::WithParamInterface<UndoCase> {};

// Each command that changes the list is undone by Ctrl+Z and done again by Ctrl+Shift+Z, with
// the rows' results.
TEST_P(WorkplaceUndoTest, UndoAndRedoRestoreTheList) {
    const UndoCase& c = GetParam();
    addCheckedLinks();
    const std::vector<LinkItem> before = model().rows();
    c.change(*this);
    const std::vector<LinkItem> changed = model().rows();
    EXPECT_EQ(links(), c.after);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model().rows(), before);
    EXPECT_EQ(model().summary(), countSummary(before));
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model().rows(), changed);
    EXPECT_FALSE(action("redoAction").isEnabled());
}

const QStringList FiveLinks{"https://example.com/1", "https://example.com/2", "https://example.com/3",
                            "https://example.com/4", "https://example.com/5"};

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkplaceUndoTest,
    ::testing::Values(
        UndoCase{"delete",
                 [](WorkplaceTest& fixture) {
                     fixture.selectRows({1, 3});
                     fixture.window().deleteLinks();
                 },
                 {"https://example.com/1", "https://example.com/3", "https://example.com/5"}},
        UndoCase{"cut",
                 [](WorkplaceTest& fixture) {
                     fixture.selectRows({0});
                     fixture.window().cutLinks();
                 },
                 {"https://example.com/2", "https://example.com/3", "https://example.com/4",
                  "https://example.com/5"}},
        UndoCase{"remove_dead",
                 [](WorkplaceTest& fixture) { fixture.action("removeDeadAction").trigger(); },
                 {"https://example.com/1", "https://example.com/3", "https://example.com/4"}},
        UndoCase{"paste",
                 [](WorkplaceTest& fixture) {
                     QApplication::clipboard()->setText(
                         QStringLiteral("https://example.com/2 https://example.com/9"));
                     fixture.window().pasteLinks();
                 },
                 FiveLinks + QStringList{"https://example.com/9"}},
        UndoCase{"new_list", [](WorkplaceTest& fixture) { fixture.action("newListAction").trigger(); }, {}}),
    [](const ::testing::TestParamInfo<UndoCase>& testCase) { return std::string(testCase.param.name); });

// Undo brings a deleted row back selected; commands that change the list wait for the run's end.
TEST_F(WorkplaceTest, ListCommandsWaitForTheRun) {
    addCheckedLinks();
    selectRows({1});
    window().deleteLinks();
    window().undo();
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    window().deleteLinks();
    GatedProbes probes;
    startHeldRun(probes);
    for (const char* name : {"undoAction", "redoAction", "removeDeadAction", "newListAction", "pasteAction"})
        EXPECT_FALSE(action(name).isEnabled()) << name;
    EXPECT_TRUE(action("stopAction").isEnabled());
    window().undo();
    EXPECT_EQ(model().rowCount(), 4);
    finishHeldRun(probes);
    EXPECT_TRUE(action("undoAction").isEnabled());
    EXPECT_FALSE(action("stopAction").isEnabled());
}

// Paste follows the clipboard, also on an empty list.
TEST_F(WorkplaceTest, PasteIsOnWheneverTheClipboardHoldsText) {
    QApplication::clipboard()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(action("pasteAction").isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("https://example.com/1"));
    QApplication::processEvents();
    EXPECT_TRUE(action("pasteAction").isEnabled());
}

// Stop shows Esc, says "Stopping…" until the run has ended, and is off otherwise.
TEST_F(WorkplaceTest, StopSaysStoppingUntilTheRunEnds) {
    EXPECT_EQ(action("stopAction").shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(action("stopAction").text().contains(QStringLiteral("Esc")));
    addNumberedLinks(3);
    GatedProbes probes;
    startHeldRun(probes);
    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    action("stopAction").trigger();
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("Stopping…"));
    EXPECT_FALSE(action("stopAction").isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(statusBar().currentMessage().isEmpty());
    probes.open();
}

TEST_F(WorkplaceTest, FollowTheCheckedRowIsAStoredSetting) {
    EXPECT_FALSE(action("followCheckedRowAction").isChecked());
    action("followCheckedRowAction").trigger();
    EXPECT_TRUE(readSetting(setting::FollowCheckedRow));
    recreateWindow();
    EXPECT_TRUE(action("followCheckedRowAction").isChecked());
}

TEST_F(WorkplaceTest, HomeAndEndGoToTheFirstAndLastRow) {
    addNumberedLinks(30);
    grid().setFocus();
    selectRows({10});
    QTest::keyClick(&grid(), Qt::Key_End);
    EXPECT_EQ(selectedRows(), std::vector<int>{29});
    QTest::keyClick(&grid(), Qt::Key_Home);
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
}

// ---- the kept list

// The list with its results comes back at the next start, the 100 000 rows of a big paste too.
TEST_F(WorkplaceTest, TheListComesBackAfterClosing) {
    addNumberedLinks(100000);
    setResult(0, 200);
    setResult(99999, 404);
    const std::vector<LinkItem> before = model().rows();
    window().close();
    recreateWindow();
    EXPECT_EQ(model().rows(), before);
    EXPECT_EQ(model().summary(), countSummary(before));
    EXPECT_TRUE(grid().isVisible());
    EXPECT_EQ(model().addLinksFromText("https://example.com/7").added, 0U) << "the duplicate index is back";
}

TEST_F(WorkplaceTest, TheResultsAreKeptWhenARunEnds) {
    addNumberedLinks(2);
    GatedProbes probes;
    startHeldRun(probes);
    finishHeldRun(probes);
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(startResultsStore(store(), {}, std::chrono::milliseconds(100)).rows, model().rows());
}

// A keeper whose saves fail until told otherwise, counting them.
class FailingKeeper : public ListKeeper {
public:
    FailingKeeper(int& saves, bool& failing) : m_saves(saves), m_failing(failing) {}
    std::string place() const override { return "/data/links.bvlist"; }
    ListSaveResult saveList(const std::vector<LinkItem>&) override {
        ++m_saves;
        return m_failing ? ListSaveResult{"No space left on device"} : ListSaveResult{};
    }

private:
    int& m_saves;
    bool& m_failing;
};

// A failed save is told once in the status bar and asked about on every close (Export it now?);
// each save tries again, and after a good one nothing is asked.
TEST_F(WorkplaceTest, AFailedSaveOfTheListIsToldOnceAndRetried) {
    int saves = 0;
    bool failing = true;
    window().setListKeeper(std::make_unique<FailingKeeper>(saves, failing));
    addNumberedLinks(2);
    GatedProbes probes;
    startHeldRun(probes);
    finishHeldRun(probes);
    const QString told =
        QStringLiteral("The list could not be saved to /data/links.bvlist: No space left on device");
    EXPECT_EQ(statusBar().currentMessage(), told);
    statusBar().clearMessage();
    int asked = 0;
    for (int close = 0; close < 2; ++close) {
        test::whenModalShows<QMessageBox>([&](QMessageBox* question) {
            ASSERT_NE(question, nullptr);
            ++asked;
            EXPECT_EQ(question->text(), told + QStringLiteral(" \u2014 Export it now?"));
            question->button(QMessageBox::No)->click();
        });
        window().close();
        window().show();
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(statusBar().currentMessage(), QString()) << "told once only";
    failing = false;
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
    EXPECT_EQ(saves, 4);
}

TEST_F(WorkplaceTest, NewListEmptiesTheStore) {
    addNumberedLinks(2);
    window().close();
    recreateWindow();
    ASSERT_EQ(model().rowCount(), 2);
    action("newListAction").trigger();
    EXPECT_TRUE(model().isEmpty());
    ASSERT_TRUE(window().flushResults());
    EXPECT_TRUE(startResultsStore(store(), {}, std::chrono::milliseconds(100)).rows.empty());
}

struct BadFileCase {
    const char* name;
    std::string bytes;
    QString says;
};
// The case's name, not its bytes, in test listings and failure messages.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkplaceBadFileTest : public WorkplaceTest, public ::testing::WithParamInterface<BadFileCase> {};

// An old kept list that cannot be moved into the new store: the window starts with an empty list,
// sets the file aside and says where, once.
TEST_P(WorkplaceBadFileTest, StartsEmptyAndSaysWhereTheFileWent) {
    const BadFileCase& c = GetParam();
    m_window.reset();
    for (const char* end : {"", "-wal", "-shm"})
        std::filesystem::remove(store().string() + end);
    std::filesystem::create_directories(keptList().parent_path());
    std::ofstream(keptList(), std::ios::binary) << c.bytes;
    recreateWindow();
    EXPECT_TRUE(model().isEmpty());
    QMessageBox* message = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        message = window().findChild<QMessageBox*>(QStringLiteral("keptListMessage"));
        return message != nullptr;
    }));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(c.says)) << message->text().toStdString();
    EXPECT_FALSE(std::filesystem::exists(keptList()));
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(keptList().parent_path()))
        setAside |= entry.path().filename().string().starts_with("links.bvlist.damaged-") &&
                    message->text().contains(QString::fromStdString(entry.path().string()));
    EXPECT_TRUE(setAside);
    message->accept();
    recreateWindow();
    // The message is posted when the window is first shown: once posted events have run, it is
    // there or never comes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().findChild<QMessageBox*>(QStringLiteral("keptListMessage")), nullptr) << "said once";
}

// A well-formed file of format version 2, its checksum made anew.
std::string NewerVersion() {
    std::string bytes = encodeKeptList({});
    bytes[8] = 2;
    bytes.resize(bytes.size() - 4);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((crc >> shift) & 0xFF));
    return bytes;
}

LinkItem rowWithLink(std::string link) {
    LinkItem item;
    item.link = std::move(link);
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkplaceBadFileTest,
    ::testing::Values(BadFileCase{"cut_short",
                                  encodeKeptList({rowWithLink("https://example.com/1")}).substr(0, 20),
                                  QStringLiteral("damaged")},
                      BadFileCase{"not_a_list", "https://example.com/1\n", QStringLiteral("damaged")},
                      BadFileCase{"newer", NewerVersion(), QStringLiteral("newer version")}),
    [](const ::testing::TestParamInfo<BadFileCase>& testCase) { return std::string(testCase.param.name); });

// ---- export

TEST_F(WorkplaceTest, ExportWritesTheChosenFormat) {
    addCheckedLinks();
    const std::filesystem::path folder = std::filesystem::path(prepareAppDataPath()) / "export";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(
        window().exportResultsTo(QString::fromStdString((folder / "r.csv").string()), ExportFormat::Csv));
    ASSERT_TRUE(window().exportResultsTo(QString::fromStdString((folder / "r.jsonl").string()),
                                         ExportFormat::JsonLines));
    EXPECT_EQ(std::filesystem::file_size(folder / "r.csv"),
              exportedResults(model().rows(), ExportFormat::Csv).size());
    EXPECT_EQ(std::filesystem::file_size(folder / "r.jsonl"),
              exportedResults(model().rows(), ExportFormat::JsonLines).size());
}

// The save dialog asks about "report"; the ".csv" the export adds names another file, so the
// window asks again before it replaces that one, and a replaced file keeps its mode.
TEST_F(WorkplaceTest, ExportAsksBeforeReplacingTheFileItsExtensionNames) {
    addCheckedLinks();
    const std::filesystem::path folder = std::filesystem::path(prepareAppDataPath()) / "export";
    std::filesystem::create_directories(folder);
    const std::filesystem::path existing = folder / "report.csv";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        std::ofstream(existing) << "old";
        std::filesystem::permissions(existing, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
        bool asked = false;
        test::whenModalShows<QMessageBox>([&](QMessageBox* question) {
            ASSERT_NE(question, nullptr);
            asked = true;
            EXPECT_EQ(question->text(), QStringLiteral("report.csv already exists. Replace it?"));
            EXPECT_GE(question->sizeHint().width(), titleRoomWidth(*question));
            question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(window().exportToChosenName(QString::fromStdString((folder / "report").string()), false),
                  replace);
        EXPECT_TRUE(asked);
        EXPECT_EQ(test::readWholeFile(existing) == "old", !replace);
        EXPECT_EQ(std::filesystem::status(existing).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

// A window manager cuts a title wider than its window ("Ergebnis...portieren" over a short question).
TEST(TitleRoom, AShortQuestionUnderALongTitleGetsRoomForTheTitle) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ergebnisse exportieren und noch etwas mehr"),
                    QStringLiteral("Ersetzen?"), QMessageBox::Yes | QMessageBox::No);
    ASSERT_LT(box.sizeHint().width(), titleRoomWidth(box)) << "the case shows nothing otherwise";
    leaveRoomForTitle(box);
    EXPECT_GE(box.sizeHint().width(), titleRoomWidth(box));
}

// Export results… takes the place from its file dialog and adds the extension of the chosen format.
TEST_F(WorkplaceTest, ExportWritesWhereItsDialogSays) {
    addCheckedLinks();
    const std::filesystem::path folder = std::filesystem::path(prepareAppDataPath()) / "export";
    std::filesystem::create_directories(folder);
    bool shown = false;
    test::whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->selectFile(QString::fromStdString((folder / "fresh").string()));
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    window().exportResults();
    EXPECT_TRUE(shown);
    EXPECT_NE(test::readWholeFile(folder / "fresh.csv").find("https://"), std::string::npos);
}

TEST_F(WorkplaceTest, ExportToAnUnwritablePlaceSaysWhyAndLeavesNothing) {
    addCheckedLinks();
    const std::filesystem::path target = std::filesystem::path(prepareAppDataPath()) / "missing" / "r.csv";
    EXPECT_FALSE(window().exportResultsTo(QString::fromStdString(target.string()), ExportFormat::Csv));
    auto* message = window().findChild<QMessageBox*>(QStringLiteral("exportErrorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QString::fromStdString(target.parent_path().string())));
    EXPECT_FALSE(std::filesystem::exists(target));
    message->accept();
}

// ---- words

TEST_F(WorkplaceTest, CommandsSpeakTheWindowsLanguage) {
    addNumberedLinks(1);
    for (InterfaceLanguage language : {InterfaceLanguage::German, InterfaceLanguage::English}) {
        window().setInterfaceLanguage(language);
        const WorkplaceTexts& texts = workplaceTextsFor(language);
        EXPECT_EQ(action("selectDeadAction").text(), texts.selectDead.toString());
        EXPECT_EQ(action("removeDeadAction").text(), texts.removeDead.toString());
        EXPECT_EQ(action("exportAction").text(), texts.exportResults.toString());
        EXPECT_EQ(action("stopAction").text(), texts.stop.toString());
        EXPECT_EQ(child<QComboBox>("filterStatus")->itemText(1), texts.filterNotOk.toString());
        EXPECT_EQ(child<QLineEdit>("filterText")->placeholderText(), texts.filterTextHint.toString());
    }
    EXPECT_EQ(workplaceTextsFor(InterfaceLanguage::German).stopping, QStringView(u"Wird angehalten…"));
    EXPECT_TRUE(child<QLineEdit>("filterText")->isVisible());
}

} // namespace
} // namespace bvlc::test
