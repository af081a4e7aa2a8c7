// What the window shows of a verdict beyond its status: the reason in a column of its own, the
// evidence in the status cell's hint, the file's name and size in their own columns — in both
// languages, with no English left in the German window.
#include "core/check/reason.h"
#include "core/check/verdict/link_verdict.h"
#include "main_window_fixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <string>

namespace bvlc::test {
namespace {

constexpr InterfaceLanguage German = InterfaceLanguage::German;
constexpr InterfaceLanguage English = InterfaceLanguage::English;

// Rows are changed the way a check changes them: copy the row, alter the copy and hand it to
// storeResult. The tests then read the cells back through the model, as the grid does. The links
// must be added first, since at() throws for a row that does not exist.
class VerdictDetailsTest : public MainWindowTest {
protected:
    // Stores a row as a hoster's rules leave it.
    void decide(int row, LinkVerdict verdict, std::string reason, std::string evidence = {},
                std::string hoster = {}) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        // The answer is 200 whatever the verdict, so a row that reads "dead" shows that the
        // decided verdict prevails over the HTTP status. This is also why the hints below begin
        // with 200.
        item.result = 200;
        item.decidedVerdict = verdict;
        item.reason = std::move(reason);
        item.evidence = std::move(evidence);
        item.hoster = std::move(hoster);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(model().storeResult(row, item));
    }

    // Name and size are set on a copy of the row as it stands, so a verdict stored earlier by
    // decide() is kept.
    void setFile(int row, std::string name, std::int64_t size) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.fileName = std::move(name);
        item.fileSize = size;
        ASSERT_TRUE(model().storeResult(row, item));
    }

    // A cell without data becomes an empty string here, so an empty expectation does not tell "no
    // data" from "empty text".
    QString text(int row, int column, int role = Qt::DisplayRole) {
        return model().index(row, column).data(role).toString();
    }
};

TEST_F(VerdictDetailsTest, TheReasonHasAColumnOfItsOwnInBothLanguages) {
    struct Case {
        LinkVerdict verdict;
        const char* reason;
        const char* english;
        const char* englishReason;
        const char* german;
        const char* germanReason;
    };
    // The words are not simply the key without hyphens: "abuse" reads "taken down for abuse". The
    // last case has no reason and must leave the cell empty rather than show a placeholder.
    const Case cases[] = {
        {LinkVerdict::Dead, "deleted", "dead", "deleted", "tot", "gelöscht"},
        {LinkVerdict::Dead, "abuse", "dead", "taken down for abuse", "tot", "wegen Missbrauchs entfernt"},
        {LinkVerdict::Unavailable, "premium-only", "unavailable", "premium only", "nicht verfügbar",
         "nur mit Premium"},
        {LinkVerdict::Blocked, "bot-check", "blocked", "bot check", "blockiert", "Bot-Prüfung"},
        {LinkVerdict::Suspect, "page-says-gone", "suspect", "page says the file is gone", "verdächtig",
         "laut Seite nicht mehr da"},
        {LinkVerdict::TryLater, "maintenance", "try later", "maintenance", "später prüfen",
         "Wartungsarbeiten"},
        {LinkVerdict::UnknownStatus, "page-not-recognised", "unknown status", "page not recognised",
         "unbekannter Status", "Seite nicht erkannt"},
        {LinkVerdict::Dead, "", "dead", "", "tot", ""},
    };
    // One row for each case, so that the index of a case is also its row.
    addNumberedLinks(static_cast<int>(std::size(cases)));
    for (std::size_t row = 0; row < std::size(cases); ++row)
        decide(static_cast<int>(row), cases[row].verdict, cases[row].reason);
    // The rows are stored once and only the language changes, so the cells must take their words
    // when read and not when the result was stored.
    for (InterfaceLanguage language : {English, German}) {
        window().setInterfaceLanguage(language);
        for (std::size_t row = 0; row < std::size(cases); ++row) {
            SCOPED_TRACE(cases[row].englishReason);
            const Case& c = cases[row];
            EXPECT_EQ(text(static_cast<int>(row), LinkListModel::StatusColumn),
                      QString::fromUtf8(language == German ? c.german : c.english));
            EXPECT_EQ(text(static_cast<int>(row), LinkListModel::ReasonColumn),
                      QString::fromUtf8(language == German ? c.germanReason : c.englishReason));
        }
        EXPECT_EQ(model().headerData(LinkListModel::ReasonColumn, Qt::Horizontal).toString(),
                  language == German ? QStringLiteral("Grund") : QStringLiteral("Reason"));
    }
    // The window is still German here: the key of the column stays English while its heading reads
    // "Grund".
    EXPECT_EQ(model().columnKey(LinkListModel::ReasonColumn), QStringLiteral("Reason"));
}

// A row checked again says "checking…" and no longer the reason of its last check.
TEST_F(VerdictDetailsTest, TheReasonGivesWayWhileTheRowIsCheckedAgain) {
    addNumberedLinks(2);
    decide(0, LinkVerdict::Dead, "deleted");
    decide(1, LinkVerdict::Dead, "deleted");
    // The spy starts after both results are stored, so it does not count the changes they
    // announced.
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    // Row 0 shows a probe and row 1 a wait note. These are two separate states of a row under
    // check, and both must hide the reason.
    model().setProbeFrame(0, 0);
    EXPECT_EQ(text(0, LinkListModel::ReasonColumn), QString());
    model().setWaitNote(1, LinkListModel::WaitNote{30, 0, 0});
    EXPECT_EQ(text(1, LinkListModel::ReasonColumn), QString());
    // dataChanged names the top left and bottom right cells of a block, so a cell counts as
    // announced when it lies inside one: a block from row 0 to row 1 that spans the reason column
    // serves both rows. Without the announcement a view would go on showing the old reason.
    const auto reasonCellAnnounced = [&changed](int row) {
        return std::any_of(changed.begin(), changed.end(), [row](const QList<QVariant>& change) {
            const QModelIndex from = change[0].toModelIndex();
            const QModelIndex to = change[1].toModelIndex();
            return from.row() <= row && to.row() >= row && from.column() <= LinkListModel::ReasonColumn &&
                   to.column() >= LinkListModel::ReasonColumn;
        });
    };
    EXPECT_TRUE(reasonCellAnnounced(0));
    EXPECT_TRUE(reasonCellAnnounced(1));
    // Emptied so that the announcements of the first half cannot satisfy the expectations of the
    // second.
    changed.clear();
    // One call ends both states, the wait note of row 1 included. The reasons return without being
    // stored again, so they were only hidden.
    model().clearProbeFrames();
    EXPECT_EQ(text(0, LinkListModel::ReasonColumn), QStringLiteral("deleted"));
    EXPECT_EQ(text(1, LinkListModel::ReasonColumn), QStringLiteral("deleted"));
    EXPECT_TRUE(reasonCellAnnounced(0));
    EXPECT_TRUE(reasonCellAnnounced(1));
}

// Every reason a rule file may name has German words, and the German window shows them, not the
// English ones, after every verdict a rule can decide.
TEST_F(VerdictDetailsTest, EveryReasonHasGermanWords) {
    const LinkVerdict verdicts[] = {LinkVerdict::Ok,           LinkVerdict::Dead,    LinkVerdict::Unavailable,
                                    LinkVerdict::TryLater,     LinkVerdict::Blocked, LinkVerdict::Suspect,
                                    LinkVerdict::UnknownStatus};
    addNumberedLinks(1);
    window().setInterfaceLanguage(German);
    for (const Reason& reason : knownReasons()) {
        SCOPED_TRACE(std::string(reason.key));
        const std::optional<QStringView> german = germanReasonWords(reason.key);
        // Fatal, because the optional is dereferenced below. A reason added to the known ones
        // without German words stops the test here, with its key in the trace.
        ASSERT_TRUE(german.has_value());
        const QString english = QString::fromUtf8(reason.words);
        for (LinkVerdict verdict : verdicts) {
            // The same row is overwritten for each pair of reason and verdict, so nothing of the
            // pair before may remain in its cells.
            decide(0, verdict, std::string(reason.key));
            EXPECT_EQ(text(0, LinkListModel::ReasonColumn), german->toString());
            const QString status = text(0, LinkListModel::StatusColumn);
            EXPECT_FALSE(status.contains(english)) << status.toStdString();
            if (verdict != LinkVerdict::Ok) { // "OK" is German too
                EXPECT_FALSE(status.contains(QString::fromUtf8(verdictText(verdict))))
                    << status.toStdString();
            }
            // The hint still says the verdict with its reason.
            EXPECT_TRUE(text(0, LinkListModel::StatusColumn, Qt::ToolTipRole).contains(german->toString()));
        }
    }
}

// What a tooltip shows of a hint: Qt renders it as rich text when its first line looks like markup.
QString visibleText(const QString& hint) {
    // The hint may be plain or escaped text, and both compare alike this way. If a page's "<b>"
    // were passed on as live markup, it would be rendered and missing from the plain text, and the
    // comparison would fail.
    return Qt::mightBeRichText(hint) ? QTextDocumentFragment::fromHtml(hint).toPlainText() : hint;
}

TEST_F(VerdictDetailsTest, StatusHintNamesTheHosterAndTheEvidence) {
    addNumberedLinks(4);
    // Row 0 has every part of a hint and row 2 has none. Rows 1 and 3 carry the same markup as
    // evidence, once with a reason in the first line and once without.
    decide(0, LinkVerdict::Dead, "deleted",
           "body: \"File was deleted\" at https://files.example/error?code=1", "Example Files");
    decide(1, LinkVerdict::Suspect, "page-says-gone", "<b>File not found</b> & gone");
    decide(2, LinkVerdict::Blocked, "");
    decide(3, LinkVerdict::UnknownStatus, "", "<b>File not found</b> & gone");
    EXPECT_EQ(text(0, LinkListModel::StatusColumn, Qt::ToolTipRole),
              QStringLiteral("200 dead — deleted\nHoster: Example Files\n"
                             "Evidence: body: \"File was deleted\" at https://files.example/error?code=1"));
    // Blocked with neither reason nor evidence gives a sentence of its own in place of "200
    // blocked", as the status code says nothing about the file then.
    EXPECT_EQ(text(2, LinkListModel::StatusColumn, Qt::ToolTipRole),
              QStringLiteral("A bot check answered, not the host — try later"));
    // A page's markup is shown as text, wherever it stands: it neither renders nor hides words.
    EXPECT_EQ(
        visibleText(text(1, LinkListModel::StatusColumn, Qt::ToolTipRole)),
        QStringLiteral("200 suspect — page says the file is gone\nEvidence: <b>File not found</b> & gone"));
    EXPECT_EQ(visibleText(text(3, LinkListModel::StatusColumn, Qt::ToolTipRole)),
              QStringLiteral("200 unknown status\nEvidence: <b>File not found</b> & gone"));

    window().setInterfaceLanguage(German);
    // Only the labels and the words for verdict and reason change. The evidence is quoted from the
    // page and stays as it was found.
    EXPECT_EQ(text(0, LinkListModel::StatusColumn, Qt::ToolTipRole),
              QStringLiteral("200 tot — gelöscht\nHoster: Example Files\n"
                             "Beleg: body: \"File was deleted\" at https://files.example/error?code=1"));
    EXPECT_EQ(text(2, LinkListModel::StatusColumn, Qt::ToolTipRole),
              QStringLiteral("Eine Bot-Prüfung hat geantwortet, nicht der Hoster – später erneut prüfen"));
}

TEST_F(VerdictDetailsTest, NameAndSizeColumnsInBothLanguages) {
    addNumberedLinks(7);
    setFile(0, "holiday video.mkv", 1'610'612'736); // 1.5 GiB
    setFile(1, "notes.txt", 734);
    // An empty name with size 0 stands for a file of which nothing is known: the size cell and its
    // hint stay empty instead of saying "0 bytes".
    setFile(2, "", 0);
    setFile(3, "song.mp3", 5'347'737);
    // Exactly 700 × 1,048,576 bytes, shown as "700 MB" without a decimal, while 1.5 GB keeps its
    // own.
    setFile(4, "album.rar", 734'003'200);
    // 1,048,500 / 1024 gives 1023.9, just short of a full megabyte. The cell moves on to the next
    // unit and reads "1.0 MB".
    setFile(5, "almost.bin", 1'048'500); // 1023.9 KB
    // 5 × 10^15 bytes divided by 1024 five times is about 4.44, hence "4.4 PB". The value needs 64
    // bits, and its hint needs five separators.
    setFile(6, "huge.img", 5'000'000'000'000'000);
    struct Case {
        int row;
        const char* name;
        const char* englishSize;
        const char* germanSize;
        const char* englishBytes;
        const char* germanBytes;
    };
    const Case cases[] = {
        {0, "holiday video.mkv", "1.5 GB", "1,5 GB", "1,610,612,736 bytes", "1.610.612.736 Bytes"},
        {1, "notes.txt", "734 bytes", "734 Bytes", "734 bytes", "734 Bytes"},
        {2, "", "", "", "", ""},
        {3, "song.mp3", "5.1 MB", "5,1 MB", "5,347,737 bytes", "5.347.737 Bytes"},
        {4, "album.rar", "700 MB", "700 MB", "734,003,200 bytes", "734.003.200 Bytes"},
        {5, "almost.bin", "1.0 MB", "1,0 MB", "1,048,500 bytes", "1.048.500 Bytes"},
        {6, "huge.img", "4.4 PB", "4,4 PB", "5,000,000,000,000,000 bytes", "5.000.000.000.000.000 Bytes"},
    };
    for (InterfaceLanguage language : {English, German}) {
        window().setInterfaceLanguage(language);
        const bool german = language == German;
        EXPECT_EQ(model().headerData(LinkListModel::NameColumn, Qt::Horizontal).toString(),
                  QStringLiteral("Name"));
        EXPECT_EQ(model().headerData(LinkListModel::SizeColumn, Qt::Horizontal).toString(),
                  german ? QStringLiteral("Größe") : QStringLiteral("Size"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (german ? " German" : " English"));
            EXPECT_EQ(text(c.row, LinkListModel::NameColumn), QString::fromUtf8(c.name));
            EXPECT_EQ(text(c.row, LinkListModel::SizeColumn),
                      QString::fromUtf8(german ? c.germanSize : c.englishSize));
            EXPECT_EQ(text(c.row, LinkListModel::SizeColumn, Qt::ToolTipRole),
                      QString::fromUtf8(german ? c.germanBytes : c.englishBytes));
        }
    }
}

TEST_F(VerdictDetailsTest, SortingBySizeFollowsTheBytesAndByNameTheName) {
    addNumberedLinks(4);
    setFile(0, "b.zip", 2'000'000); // "1.9 MB"
    setFile(1, "a.zip", 900'000);   // "878.9 KB": larger words, fewer bytes
    setFile(2, "", 0);
    setFile(3, "c.zip", 10'000'000'000); // "9.3 GB"
    // Lists the rows of the model in the order the view shows them. The view sorts and the model
    // does not, so each view row has to be mapped back to its source.
    const auto shown = [this] {
        std::vector<int> rows;
        for (int viewRow = 0; viewRow < view().rowCount(); ++viewRow)
            rows.push_back(view().mapToSource(view().index(viewRow, 0)).row());
        return rows;
    };
    grid().sortByColumn(LinkListModel::SizeColumn, Qt::AscendingOrder);
    // By bytes the order is 0, 900,000, 2,000,000 and 10,000,000,000. Sorted by the words in the
    // cells, "1.9 MB" would come before "878.9 KB" and the result would be 2, 0, 1, 3.
    EXPECT_EQ(shown(), (std::vector<int>{2, 1, 0, 3}));
    grid().sortByColumn(LinkListModel::SizeColumn, Qt::DescendingOrder);
    EXPECT_EQ(shown(), (std::vector<int>{3, 0, 1, 2}));
    grid().sortByColumn(LinkListModel::NameColumn, Qt::AscendingOrder);
    // The empty name comes first, then a, b and c. This equals the ascending order by size, but
    // the descending sort in between makes sure that the rows really had to move.
    EXPECT_EQ(shown(), (std::vector<int>{2, 1, 0, 3}));
}

// The grid on the real window: both new columns have room, and a long reason does not push the
// link out of the row.
TEST_F(VerdictDetailsTest, GridShowsTheNewColumnsBesideTheLink) {
    // A fixed size, as the widths checked below depend on the room the window gives the grid.
    window().resize(1200, 600);
    addNumberedLinks(1);
    decide(0, LinkVerdict::Suspect, "page-says-gone");
    setFile(0, "archive.part1.rar", 3'000'000);
    // There and back again, so that the widths are checked after the headings and cells have
    // changed language twice.
    window().setInterfaceLanguage(German);
    window().setInterfaceLanguage(English);
    QApplication::processEvents();
    const QHeaderView& header = *grid().horizontalHeader();
    EXPECT_EQ(header.count(), LinkListModel::ColumnCount);
    for (int column : {LinkListModel::NameColumn, LinkListModel::SizeColumn}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(header.isSectionHidden(column));
        // The hint is the width the contents ask for, which depends on the font. Half of it is
        // taken as the least room: a column that asks for 120 pixels must get at least 60.
        EXPECT_GE(header.sectionSize(column), grid().sizeHintForColumn(column) / 2);
    }
    EXPECT_GE(header.sectionSize(LinkListModel::LinkColumn), header.sectionSize(LinkListModel::StatusColumn));
    const QStringList names = [] {
        QStringList list;
        for (int column = 0; column < LinkListModel::ColumnCount; ++column)
            list.append(LinkListModel::columnName(column));
        return list;
    }();
    // Pins the order of the columns as well as their names, so a column that is added or moved has
    // to be entered here too.
    EXPECT_EQ(names, (QStringList{"number", "host", "link", "status", "reason", "name", "size", "checked",
                                  "package"}));
}

TEST_F(VerdictDetailsTest, SummaryGivesUnavailableAndSuspectTheirOwnHeadings) {
    addNumberedLinks(5);
    // Row 0 has a plain 200 and no decided verdict, and counts as OK.
    setResult(0, 200);
    decide(1, LinkVerdict::Unavailable, "premium-only");
    decide(2, LinkVerdict::Suspect, "page-says-gone");
    // Blocked has no heading of its own: this row is the one counted under "try later", and so the
    // five rows add up to the five ones in the summary.
    decide(3, LinkVerdict::Blocked, "bot-check");
    decide(4, LinkVerdict::Dead, "deleted");
    EXPECT_EQ(
        statusBar().summary()->text(),
        QStringLiteral("1 OK · 1 dead · 1 unavailable · 1 suspect · 0 errors · 1 try later · 0 unchecked"));
    window().setInterfaceLanguage(German);
    EXPECT_EQ(
        statusBar().summary()->text(),
        QStringLiteral(
            "1 OK · 1 tot · 1 nicht verfügbar · 1 verdächtig · 0 Fehler · 1 später prüfen · 0 ungeprüft"));
    // Cleared first, so that the selection found below comes from the action alone. It takes every
    // row that is not OK, the suspect and the blocked one included.
    selectRows({});
    action("selectNotOkAction").trigger();
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
} // namespace bvlc::test
