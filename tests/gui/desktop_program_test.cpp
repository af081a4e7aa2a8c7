// The window as a desktop program: a status bar whose texts never overlap, keys and focus, what
// commands report, Qt's own texts in German, the grid's columns kept from start to start, and
// files handed over by a later start.
#include "core/settings/app_data_path.h"
#include "core/settings/interface_language.h"
#include "core/settings/settings_table.h"
#include "gui/app/desktop/instance_handover.h"
#include "gui/main_window_fixture.h"
#include "gui/ui/contrast.h"
#include "gui/ui/modal_helper.h"
#include "update/wait_until.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace bvlc::test {
namespace {

constexpr InterfaceLanguage English = InterfaceLanguage::English;
constexpr InterfaceLanguage German = InterfaceLanguage::German;

// Adds to the main window fixture access to the two filter fields, a check for overlapping
// widgets, a style switch and a way to let pending layout work finish. Tests that measure widths
// or rendered colours call settle() or useStyle() first, since geometry and palettes change
// through the event loop and not at once.
class DesktopProgramTest : public MainWindowTest {
public:
    QComboBox& filterStatus() { return *child<QComboBox>("filterStatus"); }
    QLineEdit& filterText() { return *child<QLineEdit>("filterText"); }

    // Whether two visible widgets of the status bar share any pixel.
    static bool overlap(const QWidget& a, const QWidget& b) {
        // geometry() is relative to the parent widget, so the answer is meaningful only for
        // widgets with the same parent. Neighbours that merely touch do not count: one covering x
        // 0 to 99 and one starting at x 100 share no pixel. A hidden widget overlaps nothing,
        // whatever its old geometry says.
        return a.isVisible() && b.isVisible() && a.geometry().intersects(b.geometry());
    }

    // The dark or the light style, as Preferences forces it.
    void useStyle(bool dark) {
        // Following the system is switched off first, so that the forced value alone decides the
        // style. Both settings have to be written before applyTheme() is called.
        writeSetting(setting::FollowDarkMode, false);
        writeSetting(setting::ForceDarkMode, dark);
        window().applyTheme();
        settle(); // the new palette reaches the grid through the event loop
    }

    // Lets the window's layouts settle.
    static void settle() {
        // Handling one round of events can post new ones, such as a layout request after a text
        // change, so a single pass could leave sizes out of date. The fixed number of passes does
        // not wait for timers or other threads; waitUntil() is there for those.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

// ---- the status bar

TEST_F(DesktopProgramTest, AMessageAndARunThatFollowsItNeverShareTheirPlace) {
    // The run started below uses these probes, so they are declared before it and the test
    // finishes the run before they go out of scope.
    GatedProbes probes;
    addNumberedLinks(21);
    // Link 1 is already among the 21 numbered ones, so this adds nothing and only puts up a
    // message, which the starting run then meets in the status bar.
    window().addLinksFromText(QStringLiteral("https://example.com/1"));
    startHeldRun(probes);
    // With the run still held, link 22 is new and link 3 is one of the 21, which gives the 1 added
    // and 1 already present expected below.
    window().addLinksFromText(QStringLiteral("https://example.com/22\nhttps://example.com/3"));
    settle();
    QLabel& message = *statusBar().message();
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("1 link added, 1 already in the list"));
    ASSERT_TRUE(message.isVisible());
    EXPECT_FALSE(statusBar().linkCount()->isVisible()) << "the message takes the link count's place";
    for (QWidget* other : std::initializer_list<QWidget*>{statusBar().progress(), statusBar().progressText(),
                                                          statusBar().summary()}) {
        SCOPED_TRACE(other->objectName().toStdString());
        EXPECT_TRUE(other->isVisible());
        EXPECT_FALSE(overlap(message, *other));
    }
    EXPECT_GE(message.width(), message.sizeHint().width()) << "the message shows in full";
    // The link count gives way only while a message shows: clearing the message must bring it
    // back, even though the run is still going.
    statusBar().clearMessage();
    EXPECT_TRUE(statusBar().linkCount()->isVisible());
    finishHeldRun(probes);
}

// A big list: the numbers are grouped as the language writes them, the summary shows in full at
// the first window size, the row numbers too, whichever row a sort puts last.
TEST_F(DesktopProgramTest, BigNumbersAreGroupedAndShowInFull) {
    // Six digits are needed to make the row numbers wider than five-digit ones and to get a
    // thousands separator into every large count.
    constexpr int Rows = 100004;
    std::vector<LinkItem> rows(Rows);
    for (int i = 0; i < Rows; ++i)
        rows[static_cast<std::size_t>(i)].link = "https://example.com/" + std::to_string(i + 1);
    // The first 20,199 rows count as OK and the rest stay unchecked: 100,004 - 20,199 = 79,805,
    // the last figure of both summaries.
    for (int i = 0; i < 20199; ++i)
        rows[static_cast<std::size_t>(i)].result = 200;
    model().replaceAllRows(std::move(rows)); // as a kept list comes back at start-up
    grid().sortByColumn(LinkListModel::LinkColumn, Qt::DescendingOrder);
    settle();
    const struct {
        InterfaceLanguage language;
        QString count;
        QString summary;
    } cases[] = {
        {English, QStringLiteral("   100,004 links"),
         QStringLiteral("20,199 OK · 0 dead · 0 errors · 0 try later · 79,805 unchecked")},
        {German, QStringLiteral("   100.004 Links"),
         QStringLiteral("20.199 OK · 0 tot · 0 Fehler · 0 später prüfen · 79.805 ungeprüft")},
    };
    // The language is switched on the open window, so the second round also shows that numbers
    // already displayed are regrouped, from 100,004 to 100.004.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        window().setInterfaceLanguage(c.language);
        settle();
        EXPECT_EQ(statusBar().linkCount()->text(), c.count);
        QLabel& summary = *statusBar().summary();
        EXPECT_EQ(summary.text(), c.summary);
        EXPECT_GE(summary.width(), summary.sizeHint().width()) << "the summary is cut short";
        // The labels are searched in the whole window and then narrowed to the visible ones inside
        // the status bar, so a label added there later is measured as well.
        for (QLabel* label : window().findChildren<QLabel*>()) {
            if (label->isVisible() && statusBar().isAncestorOf(label)) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            }
        }
    }
    // In descending text order the links ending in 100000 to 100004 lie just above 10000, 1000,
    // 100, 10 and 1, so the widest row numbers are found near the bottom. The column has to be
    // wide enough there as well as at the top.
    grid().scrollToBottom();
    settle();
    EXPECT_GE(grid().columnWidth(LinkListModel::NumberColumn),
              grid().sizeHintForColumn(LinkListModel::NumberColumn));
    grid().scrollToTop(); // the row numbered 100004 is on top now
    settle();
    // Links are compared as text, so 99999 sorts above 100004 because 9 is greater than 1. The
    // expected number also shows that a row keeps its number from the list when sorted, as its
    // position in the grid would give 1.
    EXPECT_EQ(grid().indexAt(QPoint(1, 1)).data(LinkListModel::RowNumberRole).toString(),
              QStringLiteral("99999."));
    EXPECT_GE(grid().columnWidth(LinkListModel::NumberColumn),
              grid().sizeHintForColumn(LinkListModel::NumberColumn));
    // The filter text matches 10000 and 100000 to 100004, so six-digit numbers stay in view
    // although only a handful of rows are left.
    filterText().setText(QStringLiteral("example.com/10000")); // five rows, numbered up to 100004
    settle();
    EXPECT_GE(grid().columnWidth(LinkListModel::NumberColumn),
              grid().sizeHintForColumn(LinkListModel::NumberColumn))
        << "a filter leaves the list's numbers";
}

TEST_F(DesktopProgramTest, AFilteredGridSaysHowManyOfAllItShows) {
    addNumberedLinks(1200);
    filterText().setText(QStringLiteral("example.com/11"));
    // Of the links 1 to 1200, the text matches 11 itself, 110 to 119 and 1100 to 1199, which makes
    // 1 + 10 + 100 = 111.
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   111 of 1,200 links shown"));
    filterText().clear();
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   1,200 links"));
    window().setInterfaceLanguage(German);
    filterStatus().setCurrentIndex(3); // unchecked
    // No link has been checked, so the filter lets all 1200 through. The wording with both numbers
    // is still expected, because it depends on a filter being set and not on rows being hidden.
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   1.200 von 1.200 Links angezeigt"));
}

// ---- keys and focus

TEST_F(DesktopProgramTest, TabGoesFromTheGridThroughTheFilterBackToTheGrid) {
    addNumberedLinks(3);
    // A widget has the keyboard focus only while its window is the active one, so without this
    // hasFocus() would stay false.
    window().activateWindow();
    grid().setFocus();
    ASSERT_TRUE(grid().hasFocus());
    const QWidget* expected[] = {&filterStatus(), &filterText(), &grid()};
    for (const QWidget* next : expected) {
        // Each key goes to the widget that holds the focus at that moment, so every step starts
        // where the last one ended, and the third must close the ring at the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    QTest::keyClick(&grid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), &filterText()) << "Ctrl+F goes into the filter";
}

// Fusion's own focus frame is faint; ours must change the picture.
TEST_F(DesktopProgramTest, TheFilterFieldsShowWhenTheyHaveTheFocus) {
    addNumberedLinks(3);
    window().activateWindow();
    for (QWidget* field : std::initializer_list<QWidget*>{&filterStatus(), &filterText()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // With the focus moved to the grid, the first picture shows the field unfocused, whatever
        // held the focus before.
        grid().setFocus();
        const QImage without = field->grab().toImage();
        field->setFocus(Qt::TabFocusReason);
        // If the focus had not moved, both pictures would show the same state and the comparison
        // would say nothing about the focus frame.
        ASSERT_TRUE(field->hasFocus());
        EXPECT_NE(field->grab().toImage(), without);
    }
}

TEST_F(DesktopProgramTest, CheckHasKeysOfItsOwnAndQuitIsCalledQuit) {
    addNumberedLinks(2);
    const QList<QKeySequence> keys = action("checkAction").shortcuts();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::Key_F5)));
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
    GatedProbes probes;
    // The services must be in place before F5 is pressed, because the key starts the run at once.
    // The lambda refers to the local probes, so the run is finished before the test returns.
    window().setProbeServices([&probes] { return probes.services(); });
    window().activateWindow();
    // The key is sent to a text field on purpose: an input widget sees keys first, and the
    // shortcut must work from there too.
    QTest::keyClick(&filterText(), Qt::Key_F5);
    EXPECT_TRUE(window().isCheckRunning()) << "F5 checks, wherever the focus is";
    finishHeldRun(probes);
    QAction& quit = action("closeAction");
    EXPECT_EQ(quit.text(), QStringLiteral("&Quit"));
    const QKeySequence platformQuit(QKeySequence::Quit); // none offscreen: then the common one
    EXPECT_EQ(quit.shortcut(), platformQuit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : platformQuit);
}

// ---- commands say what they did

TEST_F(DesktopProgramTest, CommandsReportWhatTheyDid) {
    addNumberedLinks(5);
    // Rows 0 and 2 become OK, rows 1 and 3 dead, and row 4 stays unchecked. So two links are
    // copied, two are removed leaving 5 - 2 = 3, and undo restores all five.
    setResult(0, 200);
    setResult(1, 404);
    setResult(2, 200);
    setResult(3, 404);
    action("copyOkAction").trigger();
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("2 links copied"));
    // Two line ends for two links mean that the last link is terminated too, not just separated
    // from the one before.
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 2);
    action("removeDeadAction").trigger();
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("2 dead links removed — Ctrl+Z brings them back"));
    EXPECT_EQ(model().rowCount(), 3);
    action("undoAction").trigger();
    EXPECT_EQ(model().rowCount(), 5);
}

// Offscreen there is no browser: opening a link fails, and the user is told.
TEST_F(DesktopProgramTest, OpenLinkWithoutABrowserSaysSo) {
    addNumberedLinks(1);
    selectRows({0});
    action("openLinkAction").trigger();
    // The message box is found after trigger() has returned, so opening it must not block. The
    // test closes it itself at the end.
    auto* message = window().findChild<QMessageBox*>(QStringLiteral("openLinkMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("https://example.com/1")));
    message->accept();
}

TEST_F(DesktopProgramTest, AFailedExportNamesTheChosenFileAndWhy) {
    addNumberedLinks(1);
    // The folder "missing" is never created, so the file cannot be opened for writing and the
    // system supplies the reason checked below.
    const std::filesystem::path target = std::filesystem::path(prepareAppDataPath()) / "missing" / "r.csv";
    const QString chosen = QString::fromStdString(target.string());
    EXPECT_FALSE(window().exportResultsTo(chosen, ExportFormat::Csv));
    auto* message = window().findChild<QMessageBox*>(QStringLiteral("exportErrorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(chosen)) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains(QStringLiteral("No such file or directory")));
    // The user chose r.csv, so the name of an intermediate file must not turn up in the message.
    EXPECT_FALSE(message->text().contains(QStringLiteral(".tmp"))) << message->text().toStdString();
    message->accept();
}

// ---- words

TEST_F(DesktopProgramTest, TheStatusHintSaysWhatTheStatusColumnSays) {
    addNumberedLinks(4);
    const struct {
        FailureCause cause;
        std::int32_t result;
        QString words;
    } cases[] = {
        {FailureCause::TimedOut, link_status::NoResponse, QStringLiteral("timed out (10 s)")},
        {FailureCause::ConnectionRefused, link_status::NoResponse, QStringLiteral("connection refused")},
        {FailureCause::HostNotFound, link_status::NoResponse, QStringLiteral("host not found")},
        {FailureCause::None, 503, QStringLiteral("503 server error")},
    };
    // The row number also picks the case, so the number of links added above, the number of cases
    // and this limit have to change together.
    for (int row = 0; row < 4; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.words.toStdString());
        // A copy of the row is changed and stored back, so the link stays as it was and only the
        // result and its cause differ.
        LinkItem item = model().rows()[static_cast<std::size_t>(row)];
        item.result = c.result;
        item.cause = c.cause;
        ASSERT_TRUE(model().storeResult(row, item));
        const QModelIndex cell = model().index(row, LinkListModel::StatusColumn);
        EXPECT_EQ(cell.data().toString(), c.words);
        const QString hint = cell.data(Qt::ToolTipRole).toString();
        // A server's answer shows its code in the cell, "503 server error", and the hint gives the
        // words alone. Without an answer there is no code to leave out, so cell and hint must be
        // the same.
        if (c.cause == FailureCause::None)
            EXPECT_EQ(hint, QStringLiteral("Server error"));
        else
            EXPECT_EQ(hint, c.words);
    }
}

// ---- Qt's own texts in German

TEST_F(DesktopProgramTest, QtsOwnTextsFollowTheGermanWindow) {
    window().setInterfaceLanguage(German);
    addNumberedLinks(1);
    // Key names in the menus.
    EXPECT_EQ(action("undoAction").shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Z"));
    EXPECT_EQ(action("deleteAction").shortcut().toString(QKeySequence::NativeText), QStringLiteral("Entf"));
    // The filter box's pop-up menu.
    std::unique_ptr<QMenu> editMenu(filterText().createStandardContextMenu());
    QStringList menuTexts;
    for (const QAction* entry : editMenu->actions())
        menuTexts.append(entry->text());
    const QString joined = menuTexts.join(u'|');
    for (const char* english : {"Undo", "Cut", "Select All", "Paste", "Delete"})
        EXPECT_FALSE(joined.contains(QLatin1String(english))) << english << " in " << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("Rückgängig"))) << joined.toStdString();

    // The export dialog, and its prompt before it writes over a file.
    const QString existing =
        QDir(QString::fromStdString(prepareAppDataPath())).filePath(QStringLiteral("r.csv"));
    { std::ofstream(existing.toStdString()) << "old"; }
    // Both lists are filled by the callbacks while the export action runs and are read only
    // afterwards, so they live outside the callbacks.
    QStringList dialogTexts;
    QStringList promptTexts;
    // The callback is set up before the action is triggered, because the dialog keeps trigger()
    // from returning until it is closed. An ASSERT in here leaves only the lambda, not the test.
    whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                dialogTexts.append(label->text());
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible())
                dialogTexts.append(button->text());
        // Accepting the dialog with an existing file opens the prompt inside that very call, so
        // the prompt's callback has to be waiting before accept() runs.
        whenModalShows<QMessageBox>([&](QMessageBox* prompt) {
            ASSERT_NE(prompt, nullptr);
            promptTexts.append(prompt->text());
            for (const QAbstractButton* button : prompt->buttons())
                promptTexts.append(button->text());
            // Declining keeps the old file and leaves the file dialog open. That dialog is still
            // inside its accept() call here, so its own rejection is queued to run from the event
            // loop instead of being called directly.
            prompt->reject();
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        dialog->selectFile(existing);
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own version still runs, with its overwrite check.
        static_cast<QDialog*>(dialog)->accept(); // as Save does
    });
    action("exportAction").trigger();
    const QString dialogText = dialogTexts.join(u'|');
    for (const char* english : {"Look in", "File name", "Save", "Cancel", "Files of type"})
        EXPECT_FALSE(dialogText.contains(QLatin1String(english)))
            << english << " in " << dialogText.toStdString();
    EXPECT_TRUE(dialogText.contains(QStringLiteral("Speichern"))) << dialogText.toStdString();
    EXPECT_TRUE(dialogText.contains(QStringLiteral("Abbrechen"))) << dialogText.toStdString();
    const QString promptText = promptTexts.join(u'|');
    // Without this, a prompt that never appeared would leave the text empty, and the search for
    // English words would pass without having looked at anything.
    ASSERT_FALSE(promptText.isEmpty()) << "no overwrite prompt";
    for (const char* english : {"already exists", "replace", "Yes", "No"})
        EXPECT_FALSE(promptText.contains(QLatin1String(english)))
            << english << " in " << promptText.toStdString();
    EXPECT_TRUE(promptText.contains(QStringLiteral("&Ja"))) << promptText.toStdString();

    // Switching back shows that the texts follow the language both ways in a window that stays
    // open.
    window().setInterfaceLanguage(English);
    EXPECT_EQ(action("undoAction").shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Z"));
}

// ---- columns

TEST_F(DesktopProgramTest, ColumnWidthsAndHiddenColumnsAreKeptAcrossStarts) {
    addNumberedLinks(3);
    QHeaderView& header = *grid().horizontalHeader();
    header.resizeSection(LinkListModel::HostColumn, 60);
    // The signal is emitted directly in place of a right click on the header. The menu is still
    // open when this returns, so it can be found by name.
    emit header.customContextMenuRequested(QPoint(5, 5));
    auto* menu = window().findChild<QMenu*>(QStringLiteral("columnMenu"));
    ASSERT_NE(menu, nullptr);
    auto* status = menu->findChild<QAction*>(QStringLiteral("columnStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("columnLink"))->isEnabled()) << "the link stays";
    status->trigger();
    menu->close();
    EXPECT_TRUE(grid().isColumnHidden(LinkListModel::StatusColumn));
    window().close();

    // The header reference above belongs to the window being replaced, so from here on everything
    // is asked of grid() again. What the new window shows can come only from what was stored.
    recreateWindow();
    settle();
    EXPECT_TRUE(grid().isColumnHidden(LinkListModel::StatusColumn));
    EXPECT_EQ(grid().columnWidth(LinkListModel::HostColumn), 60);
    EXPECT_FALSE(grid().isColumnHidden(LinkListModel::NumberColumn)) << "never stored: shown";
}

// The link column takes up what another column gives or takes: no grey strip at the right.
TEST_F(DesktopProgramTest, ResizingAColumnLeavesNoGap) {
    addNumberedLinks(3);
    settle();
    QHeaderView& header = *grid().horizontalHeader();
    // Adds up the widths of the visible columns; a hidden one counts as nothing. If the sum equals
    // the viewport's width, there is neither a gap nor anything to scroll sideways.
    const auto filled = [&] {
        int sum = 0;
        for (int column = 0; column < header.count(); ++column)
            sum += header.isSectionHidden(column) ? 0 : header.sectionSize(column);
        return sum;
    };
    const int viewport = grid().viewport()->width();
    ASSERT_EQ(filled(), viewport);
    // One narrow and one wide value make the link column both grow and shrink: going from 20 to
    // 200, it has to give up 180 pixels.
    for (int width : {20, 200}) {
        header.resizeSection(LinkListModel::StatusColumn, width);
        EXPECT_EQ(filled(), viewport) << width;
    }
    // Narrowing the link column itself must not open a gap either, so the freed width has to be
    // taken up again.
    header.resizeSection(LinkListModel::LinkColumn, 50);
    EXPECT_EQ(filled(), viewport);
    grid().setColumnHidden(LinkListModel::HostColumn, true);
    // The column is hidden directly on the grid here and not through the column menu, so the link
    // column is told to stretch explicitly.
    grid().stretchLinkColumn();
    EXPECT_EQ(filled(), viewport);
}

// ---- looks

// Text on the selection reads at the guidelines' text contrast in both styles, grey included.
TEST_F(DesktopProgramTest, SelectedRowsReadAtTextContrastInBothStyles) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useStyle(dark);
        ASSERT_EQ(window().isDarkStyle(), dark);
        const QPalette& palette = grid().palette();
        for (const QColor& text :
             {palette.color(QPalette::Disabled, QPalette::Text), palette.color(QPalette::Text)}) {
            // The highlight can have another colour when the window is not active, so both groups
            // are measured. With the plain ground below, each text colour is checked against three
            // grounds per style.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                EXPECT_GE(contrastRatio(text, palette.color(group, QPalette::Highlight)), TextContrast)
                    << text.name().toStdString() << " on "
                    << palette.color(group, QPalette::Highlight).name().toStdString();
            }
            EXPECT_GE(contrastRatio(text, palette.color(QPalette::Base)), TextContrast);
        }
    }
}

// Every colour an icon of the grid is drawn in (its fully covered pixels, drawn large) stands out
// from the grid's ground at the guidelines' contrast for marks, in both styles.
TEST_F(DesktopProgramTest, TheGridsIconsStandOutFromItsGroundInBothStyles) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useStyle(dark);
        const QColor ground = grid().palette().color(QPalette::Base);
        // Paints one icon on a transparent image and counts its opaque pixels by colour. Smoothed
        // outer edges are partly transparent and drop out, so only colours the drawing really uses
        // are compared with the ground.
        const auto check = [&](const SvgImageList& list, int index) {
            QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            list.paint(painter, image.rect(), index);
            painter.end();
            std::map<QRgb, int> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) == 255)
                        ++colours[pixel];
            for (const auto& [colour, count] : colours) {
                if (count >= 20) { // a part of the drawing, not the edge where two parts meet
                    EXPECT_GE(contrastRatio(QColor(colour), ground), MarkContrast)
                        << list.name(index).toStdString() << ": " << QColor(colour).name().toStdString();
                }
            }
        };
        const ImageLists& icons = window().icons();
        for (int index : {status_icon::Dead, status_icon::Ok, status_icon::ServerError, status_icon::TimedOut,
                          status_icon::Unknown, status_icon::TryLater})
            check(icons.linkStatusImageList, index);
        // Each mark has a bright variant for the dark style and a dark one for the light style.
        // Only the variant that belongs to the current ground is checked, next to the plain mark.
        const int okOffset = dark ? host_icon::BrightOffset : host_icon::DarkOffset;
        for (int mark : {host_icon::Supported, host_icon::Unknown, host_icon::Unsupported}) {
            check(icons.hostSupportedImageList, mark);
            check(icons.hostSupportedImageList, mark + okOffset);
        }
    }
}

// A rendered widget's ground: the colour most of its pixels have.
QColor commonestColour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // The image must have at least one pixel, as the result is read without a check for an empty
    // map. When two colours are equally frequent, the one with the lower pixel value is returned.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// The filter's fields take the style's ground while unfocused, and the field's placeholder
// reads at text contrast on it; measured from the rendered widgets.
TEST_F(DesktopProgramTest, TheFilterBarFollowsTheStyleAndItsPlaceholderReads) {
    window().addLinksFromText(QStringLiteral("https://example.com/1"));
    grid().setFocus();
    // Dark comes twice so that the change is tested in both directions: a field that kept its old
    // ground after either switch would fail.
    for (bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useStyle(dark);
        const QColor text = QApplication::palette().color(QPalette::Text);
        for (QWidget* field :
             {static_cast<QWidget*>(&filterStatus()), static_cast<QWidget*>(&filterText())}) {
            ASSERT_TRUE(field->isVisible());
            ASSERT_FALSE(field->hasFocus());
            const QImage image = field->grab().toImage();
            const QColor ground = commonestColour(image);
            EXPECT_GE(contrastRatio(ground, text), TextContrast)
                << field->objectName().toStdString() << ": " << ground.name().toStdString();
            // Lightness runs from 0 to 255, so 128 splits dark grounds from light ones. This
            // catches a field that stays readable but has the other style's ground.
            EXPECT_EQ(ground.lightness() < 128, dark) << field->objectName().toStdString();
        }
        filterText().clear();
        filterText().setClearButtonEnabled(false); // its cross is no part of the placeholder
        const QImage image = filterText().grab().toImage();
        filterText().setClearButtonEnabled(true);
        const QColor ground = commonestColour(image);
        // The search starts at 1, the lowest ratio possible. Smoothed letters consist mostly of
        // blends with the ground, so the pixel with the strongest contrast comes closest to the
        // real text colour.
        double strongest = 1;
        // The margin of 4 pixels keeps the field's frame out of the measurement; its contrast
        // could otherwise pass for that of the text.
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), ground));
        EXPECT_GE(strongest, TextContrast) << "placeholder on " << ground.name().toStdString();
    }
    // The palette read above belongs to the application and not to this window, so the light style
    // is put back at the end.
    useStyle(false);
}

TEST(Contrast, MeasuresAsTheGuidelinesDo) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the relative luminances: 1.05 / 0.05 = 21
    // for black and white, and 1 for equal colours. The grey 0x76 has a luminance of about 0.181,
    // which gives 1.05 / 0.231 = 4.54.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor readable = readableOn(grey, {QColor(0xd0, 0xe0, 0xf0), Qt::white});
    // Only the tinted ground is measured: white is lighter still, so a dark colour that reads on
    // the tint reads even better on white.
    EXPECT_GE(contrastRatio(readable, QColor(0xd0, 0xe0, 0xf0)), TextContrast);
    EXPECT_LT(readable.lightness(), grey.lightness()) << "darker on light grounds";
    EXPECT_EQ(readableOn(Qt::black, {Qt::white}), QColor(Qt::black)) << "already readable: unchanged";
}

// ---- a later start

// The later start's side runs on a thread of its own, as it would in its own process, while the
// window's event loop takes the files.
TEST_F(DesktopProgramTest, FilesHandedOverByALaterStartAreAddedAndNamed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString socket = folder.filePath(QStringLiteral("handover.socket"));
    {
        // An ordinary file now occupies the socket's path, and the server has to clear it away
        // before it can listen there.
        std::ofstream stale(socket.toStdString()); // left by a crashed run
    }
    InstanceHandoverServer server(socket);
    ASSERT_TRUE(server.isListening()) << "the stale socket was replaced";
    QObject::connect(&server, &InstanceHandoverServer::handedOver, &window(),
                     &MainWindow::takeHandedOverFiles);
    const QString file = folder.filePath(QStringLiteral("other.txt"));
    {
        std::ofstream out(file.toStdString());
        for (int i = 1; i <= 12; ++i)
            out << "https://example.com/" << i << "\n";
    }
    const auto handOver = [&](const QStringList& files, const NoticeSubject& shown = {}) {
        // -1 means no answer yet, 0 refused and 1 taken. It is atomic because the thread writes it
        // while the test polls it.
        std::atomic<int> taken = -1;
        std::thread later(
            [&] { taken = handOverToRunningWindow(socket, files, std::chrono::seconds(5), shown) ? 1 : 0; });
        // The server lives in this thread and can answer only while events are processed, so the
        // wait has to run the event loop; joining at once would block it. The limit of 10 seconds
        // is longer than the 5 the other side allows itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return taken >= 0; }, 10000));
        // The thread uses the lambda's locals by reference, so it must have ended before they go
        // away.
        later.join();
        return taken == 1;
    };
    EXPECT_TRUE(handOver({file}));
    EXPECT_TRUE(waitUntil([this] { return !window().isReadingFiles(); })); // files are read off-thread
    EXPECT_EQ(model().rowCount(), 12);
    EXPECT_EQ(statusBar().currentMessage(),
              QStringLiteral("other.txt: 12 links added, 0 already in the list"));
    window().showMinimized();
    EXPECT_TRUE(handOver({}));
    EXPECT_FALSE(window().isMinimized()) << "a bare later start shows the window";

    // A later start with --list and --select (a notice of bvlc-check) shows that list, those rows selected.
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum A")));
    window().addLinksFromText(QStringLiteral("https://example.com/x\nhttps://example.com/y\n"));
    // Another list is brought to the front, so the handover really has to switch to "Forum A" for
    // the two links below to appear.
    ASSERT_TRUE(window().showListAt(0));
    EXPECT_TRUE(handOver({}, {QStringLiteral("Forum A"), {QStringLiteral("https://example.com/y")}}));
    EXPECT_EQ(links(), (QStringList{"https://example.com/x", "https://example.com/y"}));
    const QModelIndexList chosen = selection().selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    // The selected row number counts in the sorted and filtered view, so the link is looked up
    // there and not in the model.
    EXPECT_EQ(view().index(chosen[0].row(), LinkListModel::LinkColumn).data().toString(),
              QStringLiteral("https://example.com/y"));
    // With no server at that path nothing has to be answered from this thread, so the call can be
    // made directly, with a short limit.
    EXPECT_FALSE(handOverToRunningWindow(folder.filePath(QStringLiteral("nobody.socket")), {file},
                                         std::chrono::milliseconds(200)))
        << "nobody listens there";
}

} // namespace
} // namespace bvlc::test
