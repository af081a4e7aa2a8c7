// The order the grid showed its rows in comes back with the next start: the column, its direction,
// or the list's own order.
#include "gui/main_window_fixture.h"

#include <QHeaderView>

namespace bvlc::test {
namespace {

class GridSortTest : public MainWindowTest {
public:
    // The list rows in the order the grid shows them.
    std::vector<int> shownRows() {
        std::vector<int> rows;
        for (int shown = 0; shown < view().rowCount(); ++shown)
            rows.push_back(view().mapToSource(view().index(shown, 0)).row());
        return rows;
    }
    void restart() {
        window().close();
        recreateWindow();
    }
    QHeaderView& header() { return *grid().horizontalHeader(); }
};

TEST_F(GridSortTest, TheSortOrderComesBackAfterARestart) {
    window().addLinksFromText(
        QStringLiteral("https://example.com/b\nhttps://example.com/c\nhttps://example.com/a\n"));
    struct Case {
        const char* name;
        int column;
        Qt::SortOrder order;
        std::vector<int> shown;
    };
    for (const Case& c :
         {Case{"number, descending", LinkListModel::NumberColumn, Qt::DescendingOrder, {2, 1, 0}},
          Case{"link, ascending", LinkListModel::LinkColumn, Qt::AscendingOrder, {2, 0, 1}},
          Case{"link, descending", LinkListModel::LinkColumn, Qt::DescendingOrder, {1, 0, 2}}}) {
        SCOPED_TRACE(c.name);
        grid().sortByColumn(c.column, c.order);
        ASSERT_EQ(shownRows(), c.shown);
        restart();
        EXPECT_EQ(header().sortIndicatorSection(), c.column);
        EXPECT_EQ(header().sortIndicatorOrder(), c.order);
        EXPECT_EQ(shownRows(), c.shown);
    }
    header().setSortIndicator(-1, Qt::AscendingOrder);
    view().sort(-1);
    restart();
    EXPECT_EQ(header().sortIndicatorSection(), -1) << "the list's own order";
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace bvlc::test
