#include "gui/support/url_capture.h"
#include "gui/ui/url_opener.h"
#include "main_window_fixture.h"

#include <QTest>
#include <QUrl>

#include <optional>

namespace bvlc::test {
namespace {

class EditingTest : public MainWindowTest {};

struct DeleteCase {
    std::vector<int> selected;
    std::optional<int> selectedAfter; // row index afterwards
    QStringList remaining;
};

TEST_F(EditingTest, DeleteSelectsTheNeighbourOfTheRemovedRows) {
    const DeleteCase cases[] = {
        {{1, 2}, 1, {"https://example.com/1", "https://example.com/4", "https://example.com/5"}},
        {{3, 4}, 2, {"https://example.com/1", "https://example.com/2", "https://example.com/3"}},
        {{0, 4}, std::nullopt, {"https://example.com/2", "https://example.com/3", "https://example.com/4"}},
        {{0},
         0,
         {"https://example.com/2", "https://example.com/3", "https://example.com/4",
          "https://example.com/5"}},
        {{1, 3}, 2, {"https://example.com/1", "https://example.com/3", "https://example.com/5"}},
        {{0, 1, 2, 3, 4}, std::nullopt, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        recreateWindow();
        model().replaceAllRows({}); // the results store kept the case before's list
        addNumberedLinks(5);
        selection().clearSelection();
        for (int row : c.selected)
            selection().select(viewIndex(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        window().deleteLinks();
        EXPECT_EQ(links(), c.remaining);
        if (c.selectedAfter) {
            EXPECT_EQ(selectedRows(), std::vector<int>{*c.selectedAfter});
            EXPECT_EQ(grid().currentIndex().row(), *c.selectedAfter);
        } else {
            EXPECT_TRUE(selectedRows().empty());
        }
        EXPECT_EQ(grid().isHidden(), c.remaining.isEmpty());
    }
}

TEST_F(EditingTest, CopyPutsTheSelectedLinksInRowOrderEachEndedByCrLf) {
    addNumberedLinks(4);
    selection().clearSelection();
    selection().select(viewIndex(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection().select(viewIndex(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window().copyLinks();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("https://example.com/1\r\nhttps://example.com/3\r\n"));
    selection().clearSelection();
    window().copyLinks();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(EditingTest, CutAndPasteBackAppendsTheRowsUncheckedWithTheLastSelected) {
    addNumberedLinks(4);
    setResult(1, 404);
    selectRows({1, 2});
    window().cutLinks();
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/4"}));
    EXPECT_TRUE(selectedRows().empty());
    window().pasteLinks();
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/4", "https://example.com/2",
                                    "https://example.com/3"}));
    EXPECT_EQ(model().rows()[2].result, 0);
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
}

struct EnablingCase {
    std::vector<int> selected;
    bool editing;
    bool openLink;
};

// The Edit menu and the grid's pop-up menu show the same actions, so they cannot disagree; the
// pop-up adds Check again → Selected links and Move rows to / Copy rows to another list. Paste follows the
// clipboard rather than the selection (see the clipboard test).
TEST_F(EditingTest, CommandsFollowTheSelectionAndTheRun) {
    addNumberedLinks(3);
    const auto commands = [](const QMenu& menu) {
        QList<QAction*> actions = menu.actions();
        actions.removeIf([](const QAction* action) { return action->isSeparator(); });
        return actions;
    };
    EXPECT_EQ(commands(menu("gridMenu")), commands(menu("editMenu")) << &action("checkAgainSelectedAction")
                                                                     << menu("moveRowsMenu").menuAction()
                                                                     << menu("copyRowsMenu").menuAction());
    const auto check = [this](const std::vector<EnablingCase>& cases) {
        for (const EnablingCase& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.selected) +
                         (window().isCheckRunning() ? " running" : ""));
            selection().clearSelection();
            for (int row : c.selected)
                selection().select(viewIndex(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            for (const char* name : {"copyAction", "cutAction", "deleteAction"})
                EXPECT_EQ(action(name).isEnabled(), c.editing) << name;
            EXPECT_EQ(action("openLinkAction").isEnabled(), c.openLink);
        }
    };
    check({{{}, false, false}, {{1}, true, true}, {{0, 2}, true, false}});
    GatedProbes probes;
    startHeldRun(probes);
    check({{{1}, false, false}, {{0, 2}, false, false}});
    window().stopCheck();
    finishHeldRun(probes);
}

TEST_F(EditingTest, DeleteKeyRemovesOnlyWithASelection) {
    addNumberedLinks(3);
    selection().clearSelection();
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(links().size(), 3);
    selectRows({0});
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(links(), (QStringList{"https://example.com/2", "https://example.com/3"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
}

TEST_F(EditingTest, OpenLinkOpensTheFocusedRowOnlyWhenOneRowIsSelected) {
    UrlCapture catcher;
    addNumberedLinks(3);
    selectRows({1});
    window().openLink();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.com/2")));
    selectRows({0, 2});
    window().openLink();
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(EditingTest, DoubleClickOpensTheRowButNotDuringARun) {
    UrlCapture catcher;
    addNumberedLinks(3);
    QApplication::processEvents();
    const QRect cell = grid().visualRect(viewIndex(2, 2));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.com/3")));
    GatedProbes probes;
    startHeldRun(probes);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(catcher.opened.size(), 1);
    window().stopCheck();
    finishHeldRun(probes);
}

TEST_F(EditingTest, OpenLinkTakesLinksAsPastedAndOpensOnlyWebAddresses) {
    UrlCapture catcher;
    window().addLinksFromText(QString::fromUtf8("HTTP://Example.com/a b/\xC3\xBC"));
    selectRows({0});
    window().openLink();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].host(), QStringLiteral("example.com"));
    EXPECT_FALSE(openWebUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openWebUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(catcher.opened.size(), 1);
}

// After a paste and after a run the highlighted row is the current one, so Open link opens the row
// the user sees highlighted, even when another row was current before.
TEST_F(EditingTest, OpenLinkOpensTheHighlightedRowAfterAPasteAndARun) {
    UrlCapture catcher;
    addNumberedLinks(3);
    selectRows({0});
    window().addLinksFromText(QStringLiteral("https://example.com/pasted"));
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    window().openLink();
    GatedProbes probes;
    selectRows({0});
    startHeldRun(probes);
    finishHeldRun(probes);
    EXPECT_EQ(selectedRows(), std::vector<int>{3}) << "the last row the run visited";
    window().openLink();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.com/pasted")));
    EXPECT_EQ(catcher.opened[1], QUrl(QStringLiteral("https://example.com/pasted")));
}

} // namespace
} // namespace bvlc::test
