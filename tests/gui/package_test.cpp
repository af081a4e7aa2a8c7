#include "main_window_fixture.h"
#include "support/loopback_server.h"

#include <QLabel>
#include <QSignalSpy>

#include <chrono>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

// /file/NAME answers 200, /gone/NAME 404: parts whose names the links carry.
class PackageWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server.server().Get(R"(/file/.+)",
                              [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        m_server.server().Get(R"(/gone/.+)",
                              [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        m_server.start();
    }
    QString url(const std::string& path) const { return QString::fromStdString(m_server.url(path)); }
    QString packageCell(int row, int role = Qt::DisplayRole) {
        return model().index(row, LinkListModel::PackageColumn).data(role).toString();
    }
    QString summary() { return child<QLabel>("summaryLabel")->text(); }

    LoopbackServer m_server;
};

// Three parts, the second dead on both of its links, and a complete 7z split: the Package column,
// its hint, the summary and "Select incomplete packages" all tell the incomplete one.
TEST_F(PackageWindowTest, AnIncompletePackageShowsInItsColumnTheSummaryAndTheSelection) {
    window().addLinksFromText(url("/file/movie.part1.rar") + "\n" + url("/gone/a/movie.part2.rar") + "\n" +
                              url("/gone/b/movie.part2.rar") + "\n" + url("/file/movie.part3.rar") + "\n" +
                              url("/file/backup.7z.001") + "\n" + url("/file/backup.7z.002") + "\n" +
                              url("/file/readme.txt") + "\n");
    ASSERT_EQ(model().rowCount(), 7);
    EXPECT_EQ(packageCell(0), QStringLiteral("not checked yet \u2014 movie.rar"));
    EXPECT_EQ(packageCell(6), QString());
    EXPECT_FALSE(action("selectIncompletePackagesAction").isEnabled());

    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    action("checkAction").trigger();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));

    for (int row : {0, 1, 2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(packageCell(row), QStringLiteral("incomplete \u2014 movie.rar"));
    }
    EXPECT_EQ(packageCell(4), QStringLiteral("complete \u2014 backup.7z"));
    EXPECT_EQ(packageCell(1, Qt::ToolTipRole),
              QStringLiteral("Package movie.rar, part 2 of 3\npart 2 of 3 dead"));
    EXPECT_NE(summary().indexOf(QStringLiteral("packages: 1 complete, 1 incomplete")), -1)
        << summary().toStdString();

    ASSERT_TRUE(action("selectIncompletePackagesAction").isEnabled());
    action("selectIncompletePackagesAction").trigger();
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2, 3}));

    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(packageCell(0), QStringLiteral("unvollständig \u2013 movie.rar"));
    EXPECT_EQ(packageCell(1, Qt::ToolTipRole),
              QStringLiteral("Paket movie.rar, Teil 2 von 3\nTeil 2 von 3 tot"));
    EXPECT_NE(summary().indexOf(QStringLiteral("Pakete: 1 vollständig, 1 unvollständig")), -1)
        << summary().toStdString();
    EXPECT_EQ(model().headerData(LinkListModel::PackageColumn, Qt::Horizontal).toString(),
              QStringLiteral("Paket"));
    window().setInterfaceLanguage(InterfaceLanguage::English);
}

// Results stored one after another are judged for their packages a moment later, once for all;
// asking for the packages judges at once, and the column hears of it.
TEST_F(PackageWindowTest, ResultsAreJudgedForTheirPackagesTogether) {
    window().addLinksFromText(
        QStringLiteral("https://a.example/f/x.part1.rar\nhttps://b.example/f/x.part1.rar\n"
                       "https://a.example/f/x.part2.rar\n"));
    QSignalSpy judged(&model(), &LinkListModel::packagesChanged);
    setResult(0, 404);
    setResult(1, 200);
    setResult(2, 200);
    EXPECT_EQ(judged.count(), 0) << "not judged once per result";
    EXPECT_EQ(packageCell(0), QStringLiteral("not checked yet \u2014 x.rar"));
    QSignalSpy column(&model(), &QAbstractItemModel::dataChanged);
    EXPECT_EQ(model().packages().packages.at(0).state, PackageState::Complete);
    EXPECT_EQ(judged.count(), 1);
    ASSERT_EQ(column.count(), 1);
    EXPECT_EQ(column.at(0).at(0).toModelIndex().column(), LinkListModel::PackageColumn);
    EXPECT_EQ(packageCell(2), QStringLiteral("complete \u2014 x.rar"));
    // Without the call the timer judges them.
    setResult(1, 404);
    EXPECT_TRUE(judged.wait(5000));
    EXPECT_EQ(packageCell(0), QStringLiteral("incomplete \u2014 x.rar"));
    EXPECT_EQ(packageCell(0, Qt::ToolTipRole),
              QStringLiteral("Package x.rar, part 1 of 2\npart 1 of 2 dead on every host"));
}

} // namespace
} // namespace bvlc::test
