#include "gui/app/list/image_lists.h"
#include "main_window_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>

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
    {200, false, true, status_icon::Unknown, 2, 2, LinkTextLook::Unchanged, "200 unknown status",
     NotSupported},
    {200, true, true, status_icon::Unknown, 0, 0, LinkTextLook::Unchanged, "200 unknown status", Supported},
    {404, true, false, status_icon::Dead, 0, 0, LinkTextLook::Grey, "Link is dead", Supported},
    {302, false, false, status_icon::Unknown, 1, 1, LinkTextLook::Grey, "302 unknown status", Unknown},
    {503, false, false, status_icon::ServerError, 1, 1, LinkTextLook::Grey, "Server error", Unknown},
    {-1, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "timed out (10 s)", Unknown},
    {-2, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "timed out (10 s)", Unknown},
    {-3, false, false, status_icon::ServerError, 1, 1, LinkTextLook::Grey, "Server error", Unknown},
    {-4, false, false, status_icon::TimedOut, 1, 1, LinkTextLook::Grey, "timed out (10 s)", Unknown},
    {-3, false, true, status_icon::Unknown, 2, 2, LinkTextLook::Unchanged, "unknown status", NotSupported},
};

class LinkGridTest : public MainWindowTest {
protected:
    QVariant cell(int row, int column, int role) { return model().index(row, column).data(role); }

    // Replaces a row's values as a finished probe does.
    void storeRow(int row, std::int32_t result, bool supported, bool unsupported) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.result = result;
        item.supported = supported;
        item.unsupported = unsupported;
        ASSERT_TRUE(model().storeResult(row, item));
    }
};

// The icon and the hint of the status cell come from one verdict, the one bvlc-check prints; the
// hint says what the status column says, or a sentence that means the same.

TEST_F(LinkGridTest, CellsFollowTheRowsResultAndHostMarks) {
    addNumberedLinks(1);
    for (const CellCase& c : CellCases) {
        SCOPED_TRACE("Result " + std::to_string(c.result) + (c.supported ? " supported" : "") +
                     (c.unsupported ? " unsupported" : ""));
        storeRow(0, c.result, c.supported, c.unsupported);
        const QVariant status = cell(0, LinkListModel::StatusColumn, LinkListModel::StatusIconRole);
        EXPECT_EQ(status.toInt(), c.statusIcon);
        model().setDarkStyle(false);
        EXPECT_EQ(cell(0, LinkListModel::HostColumn, LinkListModel::HostIconRole).toInt(), c.hostIconLight);
        model().setDarkStyle(true);
        EXPECT_EQ(cell(0, LinkListModel::HostColumn, LinkListModel::HostIconRole).toInt(), c.hostIconDark);
        EXPECT_EQ(cell(0, LinkListModel::LinkColumn, LinkListModel::TextLookRole).toInt(),
                  static_cast<int>(c.look));
        EXPECT_EQ(cell(0, LinkListModel::StatusColumn, Qt::ToolTipRole).toString().toStdString(),
                  c.statusHint);
        EXPECT_EQ(cell(0, LinkListModel::HostColumn, Qt::ToolTipRole).toString().toStdString(), c.hostHint);
        EXPECT_FALSE(cell(0, LinkListModel::NumberColumn, Qt::ToolTipRole).isValid());
        EXPECT_FALSE(cell(0, LinkListModel::LinkColumn, Qt::ToolTipRole).isValid());
    }
}

TEST_F(LinkGridTest, ProbedRowShowsThePingFrameUntilItsResultIsBack) {
    addNumberedLinks(2);
    storeRow(0, 404, false, false);
    const ImageLists icons;
    for (int frame = 0; frame < 5; ++frame) {
        model().setProbeFrame(0, frame);
        EXPECT_EQ(cell(0, LinkListModel::StatusColumn, LinkListModel::StatusIconRole).toInt(),
                  status_icon::FirstPing + frame);
        EXPECT_EQ(icons.linkStatusImageList.name(status_icon::FirstPing + frame),
                  QStringLiteral("Ping%1").arg(frame + 1));
    }
    EXPECT_EQ(cell(1, LinkListModel::StatusColumn, LinkListModel::StatusIconRole).toInt(), status_icon::None);
    // The hint still follows the result.
    EXPECT_EQ(cell(0, LinkListModel::StatusColumn, Qt::ToolTipRole).toString(),
              QStringLiteral("Link is dead"));
    model().clearProbeFrames();
    EXPECT_EQ(cell(0, LinkListModel::StatusColumn, LinkListModel::StatusIconRole).toInt(), status_icon::Dead);
}

// The grid repaints only what changed: a probe frame is one status cell, a result one row.
TEST_F(LinkGridTest, ChangesAreAnnouncedNarrowly) {
    addNumberedLinks(3);
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    model().setProbeFrame(1, 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model().index(1, LinkListModel::StatusColumn));
    EXPECT_EQ(changed[0][1].toModelIndex(), model().index(1, LinkListModel::StatusColumn));
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{LinkListModel::StatusIconRole});
    model().setProbeFrame(1, 2); // the same frame again: nothing to repaint
    EXPECT_EQ(changed.count(), 1);
    setResult(1, 200);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].toModelIndex(), model().index(1, 0));
    EXPECT_EQ(changed[1][1].toModelIndex(), model().index(1, LinkListModel::ColumnCount - 1));
    EXPECT_FALSE(model().isProbed(1));
    LinkItem other = model().rows()[2];
    other.link = "https://example.com/elsewhere";
    EXPECT_FALSE(model().storeResult(2, other)) << "a row that no longer holds the link is left alone";
    EXPECT_EQ(changed.count(), 2);
}

// A row shows a bounded start of a huge link, cut at a character; the whole link stays in the
// model, for the tooltip and the clipboard.
TEST_F(LinkGridTest, AHugeLinkShowsItsStartAndKeepsTheWhole) {
    const std::string huge = "https://example.com/" +
                             std::string(LinkListModel::MaxShownLinkBytes - 21, 'a') + "\xC3\xBC" +
                             std::string(1 << 20, 'b');
    ASSERT_EQ(model().addLinksFromText(huge).added, 1u);
    const QString shown = cell(0, LinkListModel::LinkColumn, Qt::DisplayRole).toString();
    EXPECT_EQ(shown,
              QString::fromStdString(huge.substr(0, LinkListModel::MaxShownLinkBytes - 1)) + QChar(0x2026))
        << "the cut falls before the two-byte character, never inside it";
    EXPECT_EQ(cell(0, LinkListModel::LinkColumn, LinkListModel::FullLinkRole).toString().toStdString(), huge);
    grid().selectRow(0);
    window().copyLinks();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), huge + "\r\n");
    const std::string small = "https://example.com/short";
    ASSERT_EQ(model().addLinksFromText(small).added, 1u);
    EXPECT_EQ(cell(1, LinkListModel::LinkColumn, Qt::DisplayRole).toString().toStdString(), small);
}

TEST_F(LinkGridTest, TextsAreRowNumbersAndLinks) {
    window().addLinksFromText(QStringLiteral("https://a.example/x\nhttps://b.example/y"));
    EXPECT_EQ(cell(0, 0, LinkListModel::RowNumberRole).toString(), QStringLiteral("1."));
    EXPECT_EQ(cell(1, 0, LinkListModel::RowNumberRole).toString(), QStringLiteral("2."));
    EXPECT_FALSE(cell(2, 0, LinkListModel::RowNumberRole).isValid());
    EXPECT_FALSE(cell(1, 2, LinkListModel::RowNumberRole).isValid());
    EXPECT_EQ(cell(1, 2, Qt::DisplayRole).toString(), QStringLiteral("https://b.example/y"));
    EXPECT_EQ(cell(1, 1, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(cell(1, 3, Qt::DisplayRole).toString(), QString());
    EXPECT_TRUE(cell(0, 0, Qt::TextAlignmentRole).value<Qt::Alignment>().testFlag(Qt::AlignRight));
    EXPECT_EQ(model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Link"));
    EXPECT_EQ(model().headerData(3, Qt::Horizontal).toString(), QStringLiteral("Status"));
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral(" "));
}

TEST_F(LinkGridTest, DelegateDrawsBoldAndGreyLinkText) {
    addNumberedLinks(2);
    setResult(0, 200);
    setResult(1, 404);
    auto* delegate = qobject_cast<LinkCellDelegate*>(grid().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem bold;
    bold.palette = grid().palette();
    delegate->initStyleOption(&bold, model().index(0, LinkListModel::LinkColumn));
    EXPECT_TRUE(bold.font.bold());
    QStyleOptionViewItem grey;
    grey.palette = grid().palette();
    delegate->initStyleOption(&grey, model().index(1, LinkListModel::LinkColumn));
    EXPECT_FALSE(grey.font.bold());
    EXPECT_EQ(grey.palette.color(QPalette::Text), grey.palette.color(QPalette::Disabled, QPalette::Text));
    QStyleOptionViewItem number;
    number.palette = grid().palette();
    delegate->initStyleOption(&number, model().index(1, LinkListModel::NumberColumn));
    EXPECT_FALSE(number.font.bold());
    EXPECT_EQ(number.text, QStringLiteral("2."));
}

TEST_F(LinkGridTest, GridShowsExactlyWhenTheListHasRows) {
    EXPECT_TRUE(grid().isHidden());
    EXPECT_TRUE(statusBar().linkCount()->text().isEmpty());
    addNumberedLinks(3);
    EXPECT_FALSE(grid().isHidden());
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   3 links"));
    selectRows({0, 1, 2});
    window().deleteLinks();
    EXPECT_TRUE(grid().isHidden());
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   0 links"));
    EXPECT_FALSE(action("checkAction").isEnabled());
}

// No empty header strip is left right of the last column, whatever the window's width.
TEST_F(LinkGridTest, LinkColumnTakesTheRemainingWidth) {
    addNumberedLinks(1);
    for (int width : {900, 1200}) {
        window().resize(width, 500);
        QApplication::processEvents();
        const QHeaderView* header = grid().horizontalHeader();
        int others = 0;
        for (int column = 0; column < LinkListModel::ColumnCount; ++column)
            others += column == LinkListModel::LinkColumn ? 0 : header->sectionSize(column);
        EXPECT_EQ(header->sectionSize(LinkListModel::LinkColumn), grid().viewport()->width() - others)
            << width;
        EXPECT_EQ(header->length(), grid().viewport()->width()) << width;
    }
}

TEST_F(LinkGridTest, StatusCaptionIsNeverCutShortByTheFont) {
    QFont wide = window().font();
    wide.setPixelSize(wide.pixelSize() * 2);
    window().setFont(wide);
    grid().applyHeaderLook(); // as the window does whenever the style changes
    const QHeaderView* header = grid().horizontalHeader();
    EXPECT_GE(header->sectionSize(LinkListModel::StatusColumn),
              header->sectionSizeHint(LinkListModel::StatusColumn));
    EXPECT_GE(header->sectionSize(LinkListModel::StatusColumn), 40); // never narrower than designed
}

// The grid's own measure of the number column (delegate and grid line) is what must fit.
TEST_F(LinkGridTest, RowNumbersFromOneHundredUpShowInFull) {
    const int designed = grid().columnWidth(LinkListModel::NumberColumn);
    for (const int rows : {100, 1000}) {
        SCOPED_TRACE(rows);
        recreateWindow();
        addNumberedLinks(rows);
        grid().scrollToBottom();
        QApplication::processEvents();
        EXPECT_GE(grid().columnWidth(LinkListModel::NumberColumn),
                  grid().sizeHintForColumn(LinkListModel::NumberColumn));
    }
    QFont larger = window().font();
    larger.setPixelSize(larger.pixelSize() * 2);
    window().setFont(larger);
    QApplication::processEvents();
    EXPECT_GE(grid().columnWidth(LinkListModel::NumberColumn),
              grid().sizeHintForColumn(LinkListModel::NumberColumn))
        << "a larger font widens the column again";
    window().setFont(QFont());
    selectRows({0});
    for (int row = 1; row < model().rowCount(); ++row)
        selection().select(viewIndex(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window().deleteLinks();
    window().addLinksFromText(QStringLiteral("https://example.com/only"));
    EXPECT_EQ(grid().columnWidth(LinkListModel::NumberColumn), designed) << "and shrinks back to the design";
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
        addNumberedLinks(10);
        selectRows({1, 2, 5, 9});
        window().deleteLinks();
        window().addLinksFromText(QStringLiteral("https://example.com/new"));
        model().setProbeFrame(0, 2);
        setResult(0, 200);
        model().setProbeFrame(1, 0);
        model().clearProbeFrames();
        selectRows({0, 1, 2, 3, 4, 5, 6});
        window().cutLinks();
    }
    qInstallMessageHandler(previous);
    sink = nullptr;
    EXPECT_TRUE(failures.empty()) << failures.front().toStdString();
    EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(LinkGridTest, RemovingRowsKeepsTheOrderOfTheRestAndTheDuplicateIndex) {
    addNumberedLinks(6);
    selectRows({4, 1, 2});
    window().deleteLinks();
    EXPECT_EQ(links(),
              (QStringList{"https://example.com/1", "https://example.com/4", "https://example.com/6"}));
    EXPECT_FALSE(model().contains(QStringLiteral("https://example.com/2")));
    EXPECT_TRUE(model().contains(QStringLiteral("https://example.com/4")));
    window().addLinksFromText(QStringLiteral("https://example.com/2"));
    EXPECT_EQ(links().last(), QStringLiteral("https://example.com/2"));
}

TEST_F(LinkGridTest, MenuIsComposedAsDesigned) {
    const QList<QAction*> top = window().menuBar()->actions();
    ASSERT_EQ(top.size(), 10);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("&Lists"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("&View"));
    EXPECT_EQ(top[4]->text(), QStringLiteral("&Settings"));
    EXPECT_EQ(top[5]->text(), QStringLiteral("&Help"));
    EXPECT_FALSE(top[6]->isEnabled());
    EXPECT_EQ(top[7], &action("checkAction"));
    EXPECT_EQ(top[8]->menu(), &menu("checkAgainMenu"));
    EXPECT_EQ(top[9], &action("stopAction"));
    EXPECT_FALSE(action("stopAction").isEnabled());
    EXPECT_TRUE(action("checkAction").font().bold());
    EXPECT_FALSE(action("checkAction").isEnabled());
    for (const char* name : {"copyAction", "pasteAction", "cutAction", "deleteAction", "openLinkAction"})
        EXPECT_FALSE(action(name).isEnabled()) << name;
    EXPECT_TRUE(action("stayOnTopAction").isCheckable());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brantevo Link Checker 1.0.1"));
}

} // namespace
} // namespace bvlc::test
