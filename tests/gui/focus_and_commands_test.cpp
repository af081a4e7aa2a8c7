// Where the keyboard goes after a command, and which commands a list offers: a command that
// selects rows hands the focus to the grid, the filter field keeps its own editing keys, and the
// menus' Delete and Undo act on the list wherever the focus is.
#include "gui/main_window_fixture.h"
#include "gui/ui/modal_helper.h"
#include "update/wait_until.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <map>

namespace bvlc::test {
namespace {

class FocusAndCommandsTest : public MainWindowTest {
public:
    QLineEdit& filterText() { return *child<QLineEdit>("filterText"); }

    // Four links: OK, dead, unchecked, dead.
    void addCheckedLinks() {
        addNumberedLinks(4);
        setResult(0, 200);
        setResult(1, 404);
        setResult(3, 404);
        window().activateWindow();
    }
};

TEST_F(FocusAndCommandsTest, ACommandThatSelectsRowsGivesTheGridTheFocus) {
    addCheckedLinks();
    struct Case {
        const char* action;
        std::vector<int> selected;
    };
    for (const Case& c : {Case{"selectDeadAction", {1, 3}}, Case{"selectNotOkAction", {1, 3}},
                          Case{"selectAllAction", {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.action);
        filterText().setFocus();
        ASSERT_TRUE(filterText().hasFocus());
        action(c.action).trigger();
        EXPECT_EQ(selectedRows(), c.selected);
        EXPECT_TRUE(grid().hasFocus());
    }
    action("selectDeadAction").trigger();
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/3"}));
    filterText().setFocus();
    action("undoAction").trigger();
    EXPECT_EQ(links().size(), 4);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3})) << "Undo selects the rows it put back";
    EXPECT_TRUE(grid().hasFocus());
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(links().size(), 2) << "the keys of Redo reach the list from the grid";
}

// A window that opens on a list, or on the files of its command line, has the grid in focus, not
// the toolbar's filter choice that comes first in the window.
TEST_F(FocusAndCommandsTest, AWindowThatOpensOnAListHasTheGridInFocus) {
    const std::filesystem::path file = m_environment.root() / "more.txt";
    std::ofstream(file) << "https://example.com/more\n";
    window().activateWindow();
    window().takeHandedOverFiles({QString::fromStdString(file.string())}, {});
    ASSERT_TRUE(waitUntil([this] { return !window().isReadingFiles() && !links().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &grid());

    addCheckedLinks();
    window().close();
    recreateWindow();
    ASSERT_EQ(links().size(), 5) << "the list came back";
    window().activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), &grid())
        << QApplication::focusWidget()->objectName().toStdString();
}

TEST_F(FocusAndCommandsTest, TheFilterFieldKeepsItsEditingKeysAndTheMenusActOnTheList) {
    addCheckedLinks();
    action("selectDeadAction").trigger();
    filterText().setFocus();
    QTest::keyClicks(&filterText(), QStringLiteral("example"));
    QTest::keyClick(&filterText(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(filterText().selectedText(), QStringLiteral("example"));
    QTest::keyClick(&filterText(), Qt::Key_Delete);
    EXPECT_EQ(filterText().text(), QString());
    QTest::keyClick(&filterText(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(filterText().text(), QStringLiteral("example"));
    EXPECT_EQ(links().size(), 4) << "the field's keys left the list alone";
    EXPECT_TRUE(filterText().hasFocus());

    filterText().setFocus();
    action("deleteAction").trigger(); // as a click in the Edit menu
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/3"}));
    EXPECT_EQ(filterText().text(), QStringLiteral("example"));
    filterText().setFocus();
    action("undoAction").trigger();
    EXPECT_EQ(links().size(), 4);
    EXPECT_EQ(filterText().text(), QStringLiteral("example"));
}

TEST_F(FocusAndCommandsTest, CheckAgainIsOffOnAnEmptyList) {
    QAction& checkAgain = *child<QMenu>("checkAgainMenu")->menuAction();
    EXPECT_FALSE(checkAgain.isEnabled());
    addNumberedLinks(1);
    EXPECT_TRUE(checkAgain.isEnabled());
    action("newListAction").trigger();
    EXPECT_FALSE(checkAgain.isEnabled());
}

// The File menu takes links in from chosen files as a drop of them would, with one Undo.
TEST_F(FocusAndCommandsTest, AddLinksFromAFileTakesTheChosenFilesIn) {
    QAction& add = action("addFromFileAction");
    EXPECT_TRUE(child<QMenu>("fileMenu")->actions().contains(&add));
    EXPECT_EQ(add.text(), QStringLiteral("&Add links from a file\u2026"));
    const std::filesystem::path folder = m_environment.root() / "lists";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.txt") << "see https://example.com/a and\nhttps://example.com/b\n";
    std::ofstream(folder / "b.txt") << "https://example.com/c\n";
    whenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(QString::fromStdString(folder.string()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"a.txt\" \"b.txt\"")); // as typed, two names
        static_cast<QDialog*>(dialog)->accept();              // as Open does
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog refused " << dialog->selectedFiles().join(u',').toStdString();
            dialog->reject();
        }
    });
    add.trigger();
    EXPECT_TRUE(waitUntil([this] { return !window().isReadingFiles(); }));
    EXPECT_EQ(links(),
              (QStringList{"https://example.com/a", "https://example.com/b", "https://example.com/c"}));
    action("undoAction").trigger();
    EXPECT_TRUE(links().isEmpty()) << "one Undo for the whole intake";
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(add.text(), QStringLiteral("Links aus &Datei hinzuf\u00fcgen\u2026"));
}

// Help → Keyboard shortcuts lists every command that has keys, in the window's language.
TEST_F(FocusAndCommandsTest, HelpListsTheKeyboardShortcutsInBothLanguages) {
    QAction& list = action("keyboardShortcutsAction");
    EXPECT_TRUE(child<QMenu>("helpMenu")->actions().contains(&list));
    struct Case {
        InterfaceLanguage language;
        const char* caption;
        std::vector<std::pair<QString, QString>> rows; // some of the commands and their keys
    };
    const Case cases[] = {
        {InterfaceLanguage::English,
         "&Keyboard shortcuts",
         {{QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")},
          {QStringLiteral("Select all"), QStringLiteral("Ctrl+A")},
          {QStringLiteral("Check links"), QStringLiteral("F5, Ctrl+Return, Ctrl+Enter")},
          {QStringLiteral("Stop"), QStringLiteral("Esc")},
          {QStringLiteral("Filter links"), QStringLiteral("Ctrl+F")}}},
        {InterfaceLanguage::German,
         "&Tastenkürzel",
         {{QStringLiteral("Rückgängig"), QStringLiteral("Strg+Z")},
          {QStringLiteral("Alles auswählen"), QStringLiteral("Strg+A")},
          {QStringLiteral("Anhalten"), QStringLiteral("Esc")},
          {QStringLiteral("Links filtern"), QStringLiteral("Strg+F")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        window().setInterfaceLanguage(c.language);
        EXPECT_EQ(list.text(), QString::fromUtf8(c.caption));
        std::map<QString, QString> shown;
        whenModalShows<QDialog>([&](QDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("shortcutsDialog"));
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
            if (table != nullptr) {
                for (int row = 0; row < table->rowCount(); ++row)
                    shown[table->item(row, 0)->text()] = table->item(row, 1)->text();
            }
            dialog->reject();
        });
        list.trigger();
        for (const auto& [command, keys] : c.rows)
            EXPECT_EQ(shown[command].toStdString(), keys.toStdString()) << command.toStdString();
        EXPECT_GE(shown.size(), 10u) << "every command with keys";
    }
}

} // namespace
} // namespace bvlc::test
