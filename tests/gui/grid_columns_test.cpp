// The grid's columns on the real window: at the default size every status and reason reads whole
// in both languages, beside a link of readable width; in a narrow window the empty columns give
// way first and come back when there is room or something to show.
#include "core/check/reason.h"
#include "core/check/verdict/link_verdict.h"
#include "core/settings/grid_column_store.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/status_words.h"
#include "gui/main_window_fixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cstdio>
#include <string>

namespace bvlc::test {
namespace {

constexpr InterfaceLanguage German = InterfaceLanguage::German;
constexpr InterfaceLanguage English = InterfaceLanguage::English;

class GridColumnsTest : public MainWindowTest {
protected:
    void decide(int row, LinkVerdict verdict, std::string_view reason) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.result = 200;
        item.decidedVerdict = verdict;
        item.reason = std::string(reason);
        ASSERT_TRUE(model().storeResult(row, item));
    }

    void fail(int row, FailureCause cause) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.result = link_status::OpenFailed;
        item.cause = cause;
        ASSERT_TRUE(model().storeResult(row, item));
    }

    void setFileName(int row, std::string name) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.fileName = std::move(name);
        ASSERT_TRUE(model().storeResult(row, item));
    }

    void setFileSize(int row, std::int64_t size) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.fileSize = size;
        ASSERT_TRUE(model().storeResult(row, item));
    }

    // Whether the cell draws its words cut short, as the grid's delegate lays it out.
    bool cutShort(int row, int column) {
        const QModelIndex index = viewIndex(row, column);
        QStyleOptionViewItem option;
        option.initFrom(grid().viewport());
        option.widget = &grid();
        option.font = grid().font();
        option.rect = grid().visualRect(index);
        const auto* delegate = qobject_cast<const LinkCellDelegate*>(grid().itemDelegate());
        EXPECT_NE(delegate, nullptr);
        return delegate != nullptr && delegate->isElided(option, index);
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    int widest(const QStringList& words) {
        const QFontMetrics metrics(grid().font());
        int widest = 0;
        for (const QString& word : words)
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest;
    }

    const QHeaderView& header() { return *grid().horizontalHeader(); }
};

// One row for every reason and one for every failure a check can end in: the longest words of
// both languages are among them.
TEST_F(GridColumnsTest, AtTheDefaultSizeEveryStatusAndReasonReadsWhole) {
    const QSize defaultSize = window().size();
    constexpr FailureCause Failures[] = {FailureCause::TimedOut,         FailureCause::ConnectionRefused,
                                         FailureCause::HostNotFound,     FailureCause::TlsCertificate,
                                         FailureCause::TlsFailure,       FailureCause::TooManyRedirects,
                                         FailureCause::ConnectionFailed, FailureCause::ConnectionClosed,
                                         FailureCause::BadAnswer,        FailureCause::InvalidLink};
    const int reasons = static_cast<int>(knownReasons().size());
    addNumberedLinks(reasons + static_cast<int>(std::size(Failures)));
    for (int row = 0; row < reasons; ++row)
        decide(row, LinkVerdict::Unavailable, knownReasons()[static_cast<std::size_t>(row)].key);
    for (std::size_t failure = 0; failure < std::size(Failures); ++failure)
        fail(reasons + static_cast<int>(failure), Failures[failure]);
    for (InterfaceLanguage language : {English, German, English}) {
        SCOPED_TRACE(isGerman(language) ? "German" : "English");
        window().setInterfaceLanguage(language);
        settle();
        ASSERT_EQ(window().size(), defaultSize);
        for (int row = 0; row < model().rowCount(); ++row) {
            EXPECT_FALSE(cutShort(row, LinkListModel::StatusColumn))
                << model().index(row, LinkListModel::StatusColumn).data().toString().toStdString();
            if (row < reasons) {
                EXPECT_FALSE(cutShort(row, LinkListModel::ReasonColumn))
                    << model().index(row, LinkListModel::ReasonColumn).data().toString().toStdString();
            }
        }
        // Sized for the language's longest words, not only for those the rows happen to show.
        const int longestReason = widest(allReasonWords(language));
        const int longestStatus = widest(allStatusWords(language));
        EXPECT_GE(header().sectionSize(LinkListModel::ReasonColumn), longestReason);
        EXPECT_GE(header().sectionSize(LinkListModel::StatusColumn), longestStatus + 16);
        // The link keeps a readable width, and the row needs no sideways scrolling.
        EXPECT_GE(header().sectionSize(LinkListModel::LinkColumn), grid().readableLinkWidth());
        EXPECT_LE(header().length(), grid().viewport()->width());
        EXPECT_FALSE(grid().horizontalScrollBar()->isVisible());
        std::printf("[   FIGURE ] %s, window %d px: status column %d px (longest words %d px), reason "
                    "column %d px (longest %d px), link %d px (readable %d px)\n",
                    isGerman(language) ? "German" : "English", window().width(),
                    header().sectionSize(LinkListModel::StatusColumn), longestStatus,
                    header().sectionSize(LinkListModel::ReasonColumn), longestReason,
                    header().sectionSize(LinkListModel::LinkColumn), grid().readableLinkWidth());
    }
}

// Narrow, the link keeps its readable width: columns with nothing to show give way first, the
// last to go last; a column with content stays. Content or room brings them back, and the
// user's choice of columns is untouched.
TEST_F(GridColumnsTest, InANarrowWindowEmptyColumnsGiveWayFirst) {
    addNumberedLinks(3);
    decide(0, LinkVerdict::Dead, "deleted");
    setFileName(1, "holiday video.mkv");
    const int wide = window().width();
    window().resize(640, window().height());
    settle();
    EXPECT_GE(header().sectionSize(LinkListModel::LinkColumn), grid().readableLinkWidth());
    for (int column :
         {LinkListModel::PackageColumn, LinkListModel::CheckedColumn, LinkListModel::SizeColumn}) {
        SCOPED_TRACE(LinkListModel::columnName(column).toStdString());
        EXPECT_TRUE(header().isSectionHidden(column));
        EXPECT_TRUE(grid().hasGivenWay(column));
        EXPECT_TRUE(grid().isColumnChosen(column));
    }
    for (int column : {LinkListModel::StatusColumn, LinkListModel::ReasonColumn, LinkListModel::NameColumn}) {
        SCOPED_TRACE(LinkListModel::columnName(column).toStdString());
        EXPECT_FALSE(header().isSectionHidden(column)) << "it has something to show";
    }
    // The header's menu still offers the column as shown: it is the user's to hide.
    emit grid().horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    QMenu& columns = *child<QMenu>("columnMenu");
    EXPECT_TRUE(columns.findChild<QAction*>(QStringLiteral("columnPackage"))->isChecked());
    columns.close();

    setFileSize(2, 4096);
    settle();
    EXPECT_FALSE(header().isSectionHidden(LinkListModel::SizeColumn)) << "a size came";
    EXPECT_GT(header().sectionSize(LinkListModel::SizeColumn), 0);
    EXPECT_TRUE(header().isSectionHidden(LinkListModel::PackageColumn));

    window().resize(wide, window().height());
    settle();
    for (int column = 0; column < LinkListModel::ColumnCount; ++column) {
        SCOPED_TRACE(LinkListModel::columnName(column).toStdString());
        EXPECT_FALSE(header().isSectionHidden(column));
        EXPECT_FALSE(grid().hasGivenWay(column));
    }
    EXPECT_LE(header().length(), grid().viewport()->width()) << "no gap, no overflow";
    EXPECT_GE(header().length(), grid().viewport()->width() - 1);

    // A column that gave way is not kept as hidden.
    window().resize(640, window().height());
    settle();
    ASSERT_TRUE(grid().hasGivenWay(LinkListModel::PackageColumn));
    window().close();
    recreateWindow();
    settle();
    EXPECT_TRUE(grid().isColumnChosen(LinkListModel::PackageColumn));
    EXPECT_FALSE(readGridColumnLook("Package").hidden);
}

// The columns' look is kept under names of no language: a layout made in a German window is the
// layout of the English one, and the look an earlier version kept under a German caption is taken
// over once, without overriding one kept under the new name.
TEST_F(GridColumnsTest, TheLayoutStaysWhenTheLanguageChanges) {
    ASSERT_EQ(readGridColumnLook("Size"), GridColumnLook{}) << "nothing kept before a close";
    writeGridColumnLook("Größe", {.width = std::nullopt, .hidden = true});
    writeGridColumnLook("Geprüft", {.width = 141});
    writeGridColumnLook("Name", {.width = 97}); // the German and English captions are the same
    ASSERT_TRUE(writeSetting(setting::LanguageId, 7));
    recreateWindow();
    settle();
    EXPECT_TRUE(header().isSectionHidden(LinkListModel::SizeColumn)) << "taken over from the German name";
    EXPECT_EQ(header().sectionSize(LinkListModel::CheckedColumn), 141);
    EXPECT_EQ(header().sectionSize(LinkListModel::NameColumn), 97);
    EXPECT_EQ(readGridColumnLook("Größe"), GridColumnLook{}) << "read once";
    EXPECT_EQ(readGridColumnLook("Geprüft"), GridColumnLook{});

    // Shown again and widened in German, then seen in English after a restart and in the same window.
    emit grid().horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    QMenu& columns = *child<QMenu>("columnMenu");
    columns.findChild<QAction*>(QStringLiteral("columnSize"))->setChecked(true);
    columns.close();
    grid().horizontalHeader()->resizeSection(LinkListModel::CheckedColumn, 155);
    window().close();
    ASSERT_TRUE(writeSetting(setting::LanguageId, 9));
    recreateWindow();
    settle();
    EXPECT_FALSE(header().isSectionHidden(LinkListModel::SizeColumn));
    EXPECT_EQ(header().sectionSize(LinkListModel::CheckedColumn), 155);
    window().setInterfaceLanguage(German);
    settle();
    EXPECT_EQ(header().sectionSize(LinkListModel::CheckedColumn), 155);
    EXPECT_FALSE(header().isSectionHidden(LinkListModel::SizeColumn));

    // A look kept under the new name wins over a German one left from before.
    window().close();
    writeGridColumnLook("Größe", {.width = std::nullopt, .hidden = true});
    recreateWindow();
    settle();
    EXPECT_FALSE(header().isSectionHidden(LinkListModel::SizeColumn));
    EXPECT_TRUE(readGridColumnLook("Größe").hidden) << "left as it was";
}

// A status width kept from before the reason had a column of its own is narrower than the status
// words: it is raised to them, and a wider one is the user's.
TEST_F(GridColumnsTest, AStoredStatusWidthNeverCutsTheStatusWords) {
    const int fitted = header().sectionSize(LinkListModel::StatusColumn);
    for (const int stored : {40, fitted + 30}) {
        SCOPED_TRACE(stored);
        window().close();
        writeGridColumnLook("Status", {.width = stored});
        recreateWindow();
        settle();
        EXPECT_EQ(header().sectionSize(LinkListModel::StatusColumn), std::max(stored, fitted));
    }
    EXPECT_GE(fitted, widest(allStatusWords(English)) + 16);
}

} // namespace
} // namespace bvlc::test
