#include "gui/app/image_lists.h"
#include "main_window_fixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>

#include <string>

namespace bvlc::test {
namespace {

struct CellCase {
    std::int32_t result;
    bool supported;
    bool unsupported;
    int statusIcon;
    int hostIconLight;
    int hostIconDark;
    LinkTextLook look;
    const char* statusHint; // "" for none
    const char* hostHint;
};

const char* const Unknown = "Status detection unknown";
const char* const Supported = "Status detection supported";
const char* const NotSupported = "Status detection not supported";

const CellCase CellCases[] = {
    {0, false, false, status_icon::None, 1, 1, LinkTextLook::Unchanged, "", Unknown},
    {0, false, true, status_icon::None, 2, 2, LinkTextLook::Unchanged, "", NotSupported},
    {200, true, false, status_icon::Ok, 6, 3, LinkTextLook::Bold, "Link is OK", Supported},
    {299, false, false, status_icon::Ok, 7, 4, LinkTextLook::Bold, "Link is OK", Unknown},
    {200, false, true, status_icon::Unknown, 2, 2, LinkTextLook::Unchanged, "Link is OK", NotSupported},
    {200, true, true, status_icon::Unknown, 6, 3, LinkTextLook::Unchanged, "Link is OK", Supported},
    {404, true, false, status_icon::Dead, 0, 0, LinkTextLook::Grey, "Link is dead", Supported},
    {302, false, false, status_icon::None, 1, 1, LinkTextLook::Grey, "", Unknown},
    {503, false, false, status_icon::ServerError, 1, 1, LinkTextLook::Grey, "Server error", Unknown},
    {-1, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "", Unknown},
    {-2, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "Connection timed out", Unknown},
    {-3, false, false, status_icon::ServerError, 1, 1, LinkTextLook::Grey, "Server error", Unknown},
    {-4, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "", Unknown},
    {-3, false, true, status_icon::Unknown, 2, 2, LinkTextLook::Grey, "Server error", NotSupported},
};

class LinkGridTest : public MainWindowTest {
protected:
    QVariant Cell(int row, int column, int role) { return model().index(row, column).data(role); }
};

TEST_F(LinkGridTest, CellsFollowTheRowsResultAndHostMarks) {
    AddNumberedLinks(1);
    for (const CellCase& c : CellCases) {
        SCOPED_TRACE("Result " + std::to_string(c.result) + (c.supported ? " supported" : "") +
                     (c.unsupported ? " unsupported" : ""));
        TLinkItem& item = form().LinkList[0];
        item.Result = c.result;
        item.Supported = c.supported;
        item.Unsupported = c.unsupported;
        const QVariant status = Cell(0, TLinkTableModel::StatusColumn, TLinkTableModel::StatusIconRole);
        EXPECT_EQ(status.toInt(), c.statusIcon);
        form().UseDarkSkin = false;
        EXPECT_EQ(Cell(0, TLinkTableModel::HostColumn, TLinkTableModel::HostIconRole).toInt(),
                  c.hostIconLight);
        form().UseDarkSkin = true;
        EXPECT_EQ(Cell(0, TLinkTableModel::HostColumn, TLinkTableModel::HostIconRole).toInt(),
                  c.hostIconDark);
        EXPECT_EQ(Cell(0, TLinkTableModel::LinkColumn, TLinkTableModel::TextLookRole).toInt(),
                  static_cast<int>(c.look));
        EXPECT_EQ(Cell(0, TLinkTableModel::StatusColumn, Qt::ToolTipRole).toString().toStdString(),
                  c.statusHint);
        EXPECT_EQ(Cell(0, TLinkTableModel::HostColumn, Qt::ToolTipRole).toString().toStdString(), c.hostHint);
        EXPECT_FALSE(Cell(0, TLinkTableModel::NumberColumn, Qt::ToolTipRole).isValid());
        EXPECT_FALSE(Cell(0, TLinkTableModel::LinkColumn, Qt::ToolTipRole).isValid());
    }
}

TEST_F(LinkGridTest, ProbedRowShowsThePingFrameEvenForAnUnsupportedHost) {
    AddNumberedLinks(2);
    form().LinkList[0].Unsupported = true;
    form().LinkList[0].Result = 200;
    form().ScanningIndex = 0;
    for (int frame = 0; frame < 5; ++frame) {
        form().ScanningIconIndex = frame;
        EXPECT_EQ(Cell(0, TLinkTableModel::StatusColumn, TLinkTableModel::StatusIconRole).toInt(),
                  status_icon::FirstPing + frame);
        EXPECT_EQ(form().LinkStatusImageList.Name(status_icon::FirstPing + frame),
                  QStringLiteral("Ping%1").arg(frame + 1));
    }
    EXPECT_EQ(Cell(1, TLinkTableModel::StatusColumn, TLinkTableModel::StatusIconRole).toInt(),
              status_icon::None);
    // The hint still follows the result.
    EXPECT_EQ(Cell(0, TLinkTableModel::StatusColumn, Qt::ToolTipRole).toString(),
              QStringLiteral("Link is OK"));
}

TEST_F(LinkGridTest, TextsAreRowNumbersAndLinks) {
    form().AddLinksFromText(QStringLiteral("https://a.example/x\nhttps://b.example/y"));
    EXPECT_EQ(model().GridView1GetCellText(0, 0), QStringLiteral("1."));
    EXPECT_EQ(model().GridView1GetCellText(1, 0), QStringLiteral("2."));
    EXPECT_EQ(model().GridView1GetCellText(1, 2), QStringLiteral("https://b.example/y"));
    EXPECT_EQ(model().GridView1GetCellText(2, 0), QString());
    EXPECT_EQ(Cell(1, 2, Qt::DisplayRole).toString(), QStringLiteral("https://b.example/y"));
    EXPECT_EQ(Cell(1, 1, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(Cell(1, 3, Qt::DisplayRole).toString(), QString());
    EXPECT_TRUE(Cell(0, 0, Qt::TextAlignmentRole).value<Qt::Alignment>().testFlag(Qt::AlignRight));
    EXPECT_EQ(model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Link"));
    EXPECT_EQ(model().headerData(3, Qt::Horizontal).toString(), QStringLiteral("Status"));
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral(" "));
}

TEST_F(LinkGridTest, DelegateDrawsBoldAndGreyLinkText) {
    AddNumberedLinks(2);
    form().LinkList[0].Result = 200;
    form().LinkList[1].Result = 404;
    auto* delegate = qobject_cast<TLinkCellDelegate*>(form().GridView1->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem bold;
    bold.palette = form().GridView1->palette();
    delegate->initStyleOption(&bold, model().index(0, TLinkTableModel::LinkColumn));
    EXPECT_TRUE(bold.font.bold());
    QStyleOptionViewItem grey;
    grey.palette = form().GridView1->palette();
    delegate->initStyleOption(&grey, model().index(1, TLinkTableModel::LinkColumn));
    EXPECT_FALSE(grey.font.bold());
    EXPECT_EQ(grey.palette.color(QPalette::Text), grey.palette.color(QPalette::Disabled, QPalette::Text));
    QStyleOptionViewItem number;
    number.palette = form().GridView1->palette();
    delegate->initStyleOption(&number, model().index(1, TLinkTableModel::NumberColumn));
    EXPECT_FALSE(number.font.bold());
    EXPECT_EQ(number.text, QStringLiteral("2."));
}

TEST_F(LinkGridTest, GridShowsExactlyWhenTheListHasRows) {
    EXPECT_TRUE(form().GridView1->isHidden());
    EXPECT_TRUE(form().StatusBar1->Panel0()->text().isEmpty());
    AddNumberedLinks(3);
    EXPECT_FALSE(form().GridView1->isHidden());
    EXPECT_EQ(form().StatusBar1->Panel0()->text(), QStringLiteral("   3 links"));
    SelectRows({0, 1, 2});
    form().Delete1Click();
    EXPECT_TRUE(form().GridView1->isHidden());
    EXPECT_EQ(form().StatusBar1->Panel0()->text(), QStringLiteral("   0 links"));
    EXPECT_FALSE(form().Check1->isEnabled());
}

TEST_F(LinkGridTest, LinkColumnTakesTheRemainingWidthLessHalfTheStatusColumn) {
    AddNumberedLinks(1);
    form().resize(900, 500);
    QApplication::processEvents();
    const QHeaderView* header = form().GridView1->horizontalHeader();
    const int others = header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(3);
    const int strip = static_cast<int>(std::nearbyint(header->sectionSize(3) * 0.5));
    EXPECT_EQ(header->sectionSize(2), form().GridView1->viewport()->width() - others - strip);
}

TEST_F(LinkGridTest, StatusCaptionIsNeverCutShortByTheFont) {
    QFont wide = form().font();
    wide.setPixelSize(wide.pixelSize() * 2);
    form().setFont(wide);
    form().ApplyTheme();
    const QHeaderView* header = form().GridView1->horizontalHeader();
    EXPECT_GE(header->sectionSize(TLinkTableModel::StatusColumn),
              header->sectionSizeHint(TLinkTableModel::StatusColumn));
    EXPECT_GE(header->sectionSize(TLinkTableModel::StatusColumn), 40); // never narrower than designed
}

TEST_F(LinkGridTest, NumberColumnGrowsToShowTheLargestRowNumberAndShrinksBack) {
    TLinkGridView& grid = *form().GridView1;
    const int designed = grid.columnWidth(TLinkTableModel::NumberColumn);
    grid.FitNumberColumn(100000);
    EXPECT_GT(grid.columnWidth(TLinkTableModel::NumberColumn),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("100000.")));
    grid.FitNumberColumn(3);
    EXPECT_EQ(grid.columnWidth(TLinkTableModel::NumberColumn), designed);
}

TEST_F(LinkGridTest, ModelPassesTheItemModelTesterThroughAppendsAndRemovals) {
    std::vector<QString> failures;
    static std::vector<QString>* sink = nullptr;
    sink = &failures;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                sink->push_back(message);
        });
    {
        QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        AddNumberedLinks(10);
        SelectRows({1, 2, 5, 9});
        form().Delete1Click();
        form().AddLinksFromText(QStringLiteral("https://example.com/new"));
        form().LinkList[0].Result = 200;
        model().RowChanged(0);
        SelectRows({0, 1, 2, 3, 4, 5, 6});
        form().Cut1Click();
    }
    qInstallMessageHandler(previous);
    sink = nullptr;
    EXPECT_TRUE(failures.empty()) << failures.front().toStdString();
    EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(LinkGridTest, RemovingRowsKeepsTheOrderOfTheRestAndTheDuplicateIndex) {
    AddNumberedLinks(6);
    SelectRows({4, 1, 2});
    form().Delete1Click();
    EXPECT_EQ(Links(),
              (QStringList{"https://example.com/1", "https://example.com/4", "https://example.com/6"}));
    EXPECT_FALSE(form().IsLinkInList(QStringLiteral("https://example.com/2")));
    EXPECT_TRUE(form().IsLinkInList(QStringLiteral("https://example.com/4")));
    form().AddLinksFromText(QStringLiteral("https://example.com/2"));
    EXPECT_EQ(Links().last(), QStringLiteral("https://example.com/2"));
}

TEST_F(LinkGridTest, MenuIsComposedAsDesigned) {
    const QList<QAction*> top = form().menuBar()->actions();
    ASSERT_EQ(top.size(), 6);
    EXPECT_EQ(top[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("Settings"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("Help"));
    EXPECT_FALSE(top[4]->isEnabled());
    EXPECT_EQ(top[5], form().Check1);
    EXPECT_TRUE(form().Check1->font().bold());
    EXPECT_FALSE(form().Check1->isEnabled());
    for (QAction* action : {form().Copy1, form().Paste1, form().Cut1, form().Delete1, form().Openlink1})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(form().Stayontop1->isCheckable());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Brantevo Link Checker 1.0.1"));
}

} // namespace
} // namespace bvlc::test
