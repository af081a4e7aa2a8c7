#include "gui/support/url_capture.h"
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
        RecreateForm();
        AddNumberedLinks(5);
        selection().clearSelection();
        for (int row : c.selected)
            selection().select(model().index(row, 0),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form().Delete1Click();
        EXPECT_EQ(Links(), c.remaining);
        if (c.selectedAfter) {
            EXPECT_EQ(SelectedRows(), std::vector<int>{*c.selectedAfter});
            EXPECT_EQ(form().GridView1->currentIndex().row(), *c.selectedAfter);
        } else {
            EXPECT_TRUE(SelectedRows().empty());
        }
        EXPECT_EQ(form().GridView1->isHidden(), c.remaining.isEmpty());
    }
}

TEST_F(EditingTest, CopyPutsTheSelectedLinksInRowOrderEachEndedByCrLf) {
    AddNumberedLinks(4);
    selection().clearSelection();
    selection().select(model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection().select(model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form().Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("https://example.com/1\r\nhttps://example.com/3\r\n"));
    selection().clearSelection();
    form().Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(EditingTest, CutAndPasteBackAppendsTheRowsUncheckedWithTheLastSelected) {
    AddNumberedLinks(4);
    form().LinkList[1].Result = 404;
    SelectRows({1, 2});
    form().Cut1Click();
    EXPECT_EQ(Links(), (QStringList{"https://example.com/1", "https://example.com/4"}));
    EXPECT_TRUE(SelectedRows().empty());
    form().Paste1Click();
    EXPECT_EQ(Links(), (QStringList{"https://example.com/1", "https://example.com/4", "https://example.com/2",
                                    "https://example.com/3"}));
    EXPECT_EQ(form().LinkList[2].Result, 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
}

struct EnablingCase {
    std::vector<int> selected;
    bool running;
    bool editing;
    bool openLink;
};

TEST_F(EditingTest, CommandsFollowTheSelectionAndTheRun) {
    AddNumberedLinks(3);
    const EnablingCase cases[] = {
        {{}, false, false, false}, {{1}, false, true, true},     {{0, 2}, false, true, false},
        {{1}, true, false, false}, {{0, 2}, true, false, false},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected) + (c.running ? " running" : ""));
        form().CheckRunning = c.running;
        selection().clearSelection();
        for (int row : c.selected)
            selection().select(model().index(row, 0),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form().UpdateEditCommands();
        form().GridPopupMenuPopup();
        for (QAction* action : {form().Copy1, form().Paste1, form().Cut1, form().Delete1, form().Copy2,
                                form().Paste2, form().Cut2, form().Delete2})
            EXPECT_EQ(action->isEnabled(), c.editing) << action->text().toStdString();
        EXPECT_EQ(form().Openlink1->isEnabled(), c.openLink);
        EXPECT_EQ(form().Openlink2->isEnabled(), c.openLink);
    }
    form().CheckRunning = false;
}

TEST_F(EditingTest, DeleteKeyRemovesOnlyWithASelection) {
    AddNumberedLinks(3);
    selection().clearSelection();
    QTest::keyClick(form().GridView1, Qt::Key_Delete);
    EXPECT_EQ(Links().size(), 3);
    SelectRows({0});
    QTest::keyClick(form().GridView1, Qt::Key_Delete);
    EXPECT_EQ(Links(), (QStringList{"https://example.com/2", "https://example.com/3"}));
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(EditingTest, OpenLinkOpensTheFocusedRowOnlyWhenOneRowIsSelected) {
    UrlCapture catcher;
    AddNumberedLinks(3);
    SelectRows({1});
    form().Openlink1Click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.com/2")));
    SelectRows({0, 2});
    form().Openlink1Click();
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(EditingTest, DoubleClickOpensTheRowButNotDuringARun) {
    UrlCapture catcher;
    AddNumberedLinks(3);
    QApplication::processEvents();
    const QRect cell = form().GridView1->visualRect(model().index(2, 2));
    QTest::mouseClick(form().GridView1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form().GridView1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.com/3")));
    form().CheckRunning = true;
    form().UpdateEditCommands();
    QTest::mouseDClick(form().GridView1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(catcher.opened.size(), 1);
    form().CheckRunning = false;
}

TEST_F(EditingTest, OpenLinkTakesLinksAsPastedAndOpensOnlyWebAddresses) {
    UrlCapture catcher;
    form().AddLinksFromText(QString::fromUtf8("HTTP://Example.com/a b/\xC3\xBC"));
    SelectRows({0});
    form().Openlink1Click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].host(), QStringLiteral("example.com"));
    form().OpenUrl(QStringLiteral("file:///etc/passwd"));
    form().OpenUrl(QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(catcher.opened.size(), 1);
}

} // namespace
} // namespace bvlc::test
