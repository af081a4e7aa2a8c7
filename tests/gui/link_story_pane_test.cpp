#include "core/check/run/check_record.h"
#include "core/results/results_store.h"
#include "core/settings/app_data_path.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/check_strip.h"
#include "gui/app/list/link_story_pane.h"
#include "main_window_fixture.h"

#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

StoreTime utc(int year, unsigned month, unsigned day, int hour, int minute) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

const std::string Watched = "https://files.example/forum/4711";
const std::string NeverChecked = "https://files.example/forum/new";

// A window over a store that a schedule filled: the watched link OK every day from 12 Dec, dead
// since 2 Jan; the story is read on a fixed clock, its moments shown in UTC.
class LinkStoryPaneTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_window.reset();
        fillStore();
        recreateWindow();
        model().setClock([this] { return m_now; });
        pane().setTimeZone(QTimeZone::utc());
    }

    void fillStore() {
        auto store = ResultsStore::open(resultsStorePathIn(prepareAppDataPath()), 1s).store;
        ASSERT_NE(store, nullptr);
        LinkItem row{Watched};
        for (int day = 0; day < 14; ++day) {
            LinkItem checked = row;
            checked.result = 200;
            checked.httpStatus = 200;
            row = recordCheck(row, checked, utc(2026, 12, 12, 8, 0) + std::chrono::days(day));
            ASSERT_TRUE(store->writeRows({{0, row}}).ok());
        }
        LinkItem dead = row;
        dead.result = 404;
        dead.httpStatus = 404;
        dead.decidedVerdict = LinkVerdict::Dead;
        dead.reason = "deleted";
        dead.evidence = "rule gone: \"File not found\"";
        m_watched = recordCheck(row, dead, utc(2027, 1, 2, 10, 14));
        ASSERT_TRUE(store->writeRows({{0, m_watched}, {1, LinkItem{NeverChecked}}}).ok());
    }

    LinkStoryPane& pane() { return *child<LinkStoryPane>("linkStoryPane"); }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    QTreeWidget& changes() { return *child<QTreeWidget>("storyChanges"); }
    CheckStrip& strip() { return *child<CheckStrip>("checkStrip"); }

    StoreTime m_now = utc(2027, 1, 3, 10, 14);
    LinkItem m_watched;
};

TEST_F(LinkStoryPaneTest, TellsTheCurrentRowsStoryFromTheStore) {
    ASSERT_EQ(model().rows().size(), 2u);
    ASSERT_TRUE(pane().isVisible()) << "shown unless the View menu hid it";
    EXPECT_EQ(text("storyTitle"), QStringLiteral("Choose a link to see its story."));

    selectRows({0});
    EXPECT_EQ(text("storyTitle"), QString::fromStdString(Watched));
    EXPECT_EQ(text("storySummary"),
              QStringLiteral("OK since 12 Dec, checked 14 times; dead since 2 Jan, 10:14"));
    EXPECT_EQ(text("storyDetails"), QStringLiteral("last check 1 day ago · 15 checks in all"));
    EXPECT_EQ(text("storyNow"), QStringLiteral("Now: dead — deleted · rule gone: \"File not found\""));
    ASSERT_EQ(strip().marks().size(), 15u);
    EXPECT_EQ(strip().marks().back().verdict, StatusMeaning::Dead);
    EXPECT_EQ(strip().accessibleDescription(),
              QStringLiteral("15 last checks, oldest first: 14 × OK, 1 × dead"));
    ASSERT_EQ(changes().topLevelItemCount(), 1);
    const QTreeWidgetItem& change = *changes().topLevelItem(0);
    EXPECT_EQ(change.text(0), QStringLiteral("2 Jan, 10:14"));
    EXPECT_EQ(change.text(1), QStringLiteral("OK → dead — deleted"));
    EXPECT_EQ(change.text(2), QStringLiteral("HTTP 404 · rule gone: \"File not found\""));

    selectRows({1});
    EXPECT_EQ(text("storySummary"), QStringLiteral("Not checked yet."));
    EXPECT_FALSE(child<QLabel>("storyNow")->isVisibleTo(&pane()));
    EXPECT_FALSE(strip().isVisibleTo(&pane()));
    EXPECT_FALSE(changes().isVisibleTo(&pane()));

    window().setInterfaceLanguage(InterfaceLanguage::German);
    selectRows({0});
    EXPECT_EQ(pane().windowTitle(), QStringLiteral("Verlauf des Links"));
    EXPECT_EQ(text("storySummary"),
              QStringLiteral("OK seit 12. Dez., 14-mal geprüft; tot seit 2. Jan., 10:14"));
    EXPECT_EQ(changes().topLevelItem(0)->text(1), QStringLiteral("OK → tot — gelöscht"));
    EXPECT_EQ(text("storyNow"), QStringLiteral("Jetzt: tot — gelöscht · rule gone: \"File not found\""));
}

// Why a link is called dead shows at once, in the status cell's words and with the evidence its
// hint names, also before its verdict ever changed.
TEST_F(LinkStoryPaneTest, TheVerdictNowShowsWithItsEvidenceBeforeAnyChange) {
    LinkItem dead = model().rows()[1];
    dead.result = 404;
    dead.httpStatus = 404;
    dead.evidence = "HTTP 404 Not Found";
    ASSERT_TRUE(model().storeResult(1, recordCheck(model().rows()[1], dead, utc(2027, 1, 3, 9, 0))));
    selectRows({1});
    EXPECT_EQ(text("storyNow"), QStringLiteral("Now: dead — HTTP 404 Not Found"));
    EXPECT_EQ(text("storySummary"), QStringLiteral("dead since 3 Jan, 09:00"));
    EXPECT_EQ(changes().topLevelItemCount(), 0);
    EXPECT_TRUE(child<QLabel>("storyNoChanges")->isVisibleTo(&pane()));
    const QString hint = model().index(1, LinkListModel::StatusColumn).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(hint.contains(QStringLiteral("Evidence: HTTP 404 Not Found"))) << hint.toStdString();

    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(text("storyNow"), QStringLiteral("Jetzt: tot — HTTP 404 Not Found"));

    // A verdict the host's rules decided names their reason first, as the status cell does.
    LinkItem decided = model().rows()[1]; // the same check, judged by rules
    decided.decidedVerdict = LinkVerdict::Unavailable;
    decided.reason = "premium-only";
    decided.evidence = "body: \"Premium users only\"";
    ASSERT_TRUE(model().storeResult(1, decided));
    const QString cell = model().index(1, LinkListModel::StatusColumn).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(text("storyNow"),
              QStringLiteral("Jetzt: nicht verfügbar — nur mit Premium · body: \"Premium users only\""));
    EXPECT_TRUE(cell.contains(QStringLiteral("nicht verfügbar — nur mit Premium"))) << cell.toStdString();
    EXPECT_TRUE(cell.contains(QStringLiteral("Beleg: body: \"Premium users only\""))) << cell.toStdString();

    // A change of verdict names the status line once, where the evidence is that line.
    window().setInterfaceLanguage(InterfaceLanguage::English);
    // Results reach the store through the check run; here the row's check goes there directly.
    ASSERT_TRUE(ResultsStore::open(resultsStorePathIn(prepareAppDataPath()), 1s)
                    .store->writeRows({{1, model().rows()[1]}})
                    .ok());
    LinkItem back = model().rows()[1];
    back.decidedVerdict.reset();
    back.reason.clear();
    back.result = 200;
    back.httpStatus = 200;
    back.evidence = "HTTP 200 OK";
    ASSERT_TRUE(model().storeResult(1, recordCheck(model().rows()[1], back, utc(2027, 1, 3, 9, 30))));
    ASSERT_EQ(changes().topLevelItemCount(), 1);
    EXPECT_EQ(changes().topLevelItem(0)->text(2), QStringLiteral("HTTP 200 OK"));
    EXPECT_EQ(text("storyNow"), QStringLiteral("Now: OK — HTTP 200 OK"));
}

// A result for the row shown tells at once, before the store's writer has it.
TEST_F(LinkStoryPaneTest, ANewResultOfTheRowShownJoinsItsStory) {
    selectRows({0});
    m_now = utc(2027, 1, 3, 12, 0);
    LinkItem back = m_watched;
    back.result = 200;
    back.httpStatus = 200;
    back.decidedVerdict.reset();
    back.reason.clear();
    back.evidence.clear();
    ASSERT_TRUE(model().storeResult(0, recordCheck(m_watched, back, m_now)));
    EXPECT_EQ(text("storySummary"), QStringLiteral("dead since 2 Jan, checked once; OK since 3 Jan, 12:00"));
    EXPECT_EQ(strip().marks().size(), 16u);
    ASSERT_EQ(changes().topLevelItemCount(), 2);
    EXPECT_EQ(changes().topLevelItem(0)->text(1), QStringLiteral("dead → OK"));
}

// Each list's story comes from its own store: the same link in another list has a story of its own.
TEST_F(LinkStoryPaneTest, AnotherListTellsItsRowsStoryFromItsOwnStore) {
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum B")));
    window().addLinksFromText(QString::fromStdString(Watched));
    ASSERT_EQ(model().rows().size(), 1u);
    selectRows({0});
    EXPECT_EQ(text("storySummary"), QStringLiteral("Not checked yet."));
    ASSERT_TRUE(window().showListAt(0));
    selectRows({0});
    EXPECT_EQ(text("storySummary"),
              QStringLiteral("OK since 12 Dec, checked 14 times; dead since 2 Jan, 10:14"));
}

// A row that leaves the list takes its story along, and brings it back on Undo: moved to another
// list, the move undone, deleted and the deletion undone. The story stays whole in the stores too,
// not only in the pane, which joins the row's last check to what it reads.
TEST_F(LinkStoryPaneTest, ARowKeepsItsStoryWhenMovedAndWhenItComesBack) {
    const std::string story = "OK since 12 Dec, checked 14 times; dead since 2 Jan, 10:14";
    const auto checksIn = [](const std::filesystem::path& file) {
        auto store = ResultsStore::open(file, 1s).store;
        return store ? store->readChecks(Watched).checks.size() : 0U;
    };
    const std::filesystem::path source = resultsStorePathIn(prepareAppDataPath());
    ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum B")));
    const std::filesystem::path target = std::filesystem::path(prepareAppDataPath()) / "list-2.db";
    ASSERT_TRUE(window().showListAt(0));
    const auto rowOfWatched = [this] {
        const auto& rows = model().rows();
        const auto found =
            std::find_if(rows.begin(), rows.end(), [](const LinkItem& row) { return row.link == Watched; });
        return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    };
    const auto showsTheWholeStory = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(window().flushResults());
        const int row = rowOfWatched();
        ASSERT_GE(row, 0);
        selectRows({row});
        EXPECT_EQ(text("storySummary").toStdString(), story);
        EXPECT_EQ(strip().marks().size(), 15u);
    };

    selectRows({0});
    ASSERT_TRUE(window().sendRowsTo(1, {0}, true));
    ASSERT_EQ(rowOfWatched(), -1);
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(checksIn(target), 15u);
    EXPECT_EQ(checksIn(source), 0u) << "the records left with the row";

    window().undo();
    showsTheWholeStory("Undo of the move");
    EXPECT_EQ(checksIn(source), 15u);
    EXPECT_EQ(checksIn(target), 0u);

    window().redo();
    ASSERT_TRUE(window().showListAt(1));
    showsTheWholeStory("moved again, in the other list");
    EXPECT_EQ(checksIn(target), 15u);

    selectRows({0});
    window().deleteLinks();
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(checksIn(target), 0u);
    window().undo();
    showsTheWholeStory("Undo of the delete");
    EXPECT_EQ(checksIn(target), 15u);

    ASSERT_TRUE(window().sendRowsTo(0, {0}, false));
    ASSERT_TRUE(window().showListAt(0));
    showsTheWholeStory("copied back");
    EXPECT_EQ(checksIn(source), 15u);
}

// View → Link story hides the pane, and the next start remembers it.
TEST_F(LinkStoryPaneTest, TheViewMenuHidesThePaneAndItStaysHidden) {
    QAction& show = action("showLinkStoryAction");
    EXPECT_TRUE(menu("viewMenu").actions().contains(&show));
    EXPECT_EQ(show.text(), QStringLiteral("&Link story"));
    show.setChecked(false);
    EXPECT_FALSE(pane().isVisible());
    EXPECT_FALSE(readSetting(setting::ShowLinkStory));
    recreateWindow();
    EXPECT_FALSE(action("showLinkStoryAction").isChecked());
    EXPECT_FALSE(pane().isVisible());
    action("showLinkStoryAction").setChecked(true);
    EXPECT_TRUE(pane().isVisible());
    EXPECT_TRUE(readSetting(setting::ShowLinkStory));
}

} // namespace
} // namespace bvlc::test
