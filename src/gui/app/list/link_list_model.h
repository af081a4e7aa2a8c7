#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"
#include "core/intake/folder_expansion.h"
#include "core/intake/intake_counts.h"
#include "core/intake/link_index.h"
#include "core/intake/page_grab.h"
#include "core/package/row_packages.h"
#include "core/results/summary_counts.h"
#include "core/settings/interface_language.h"
#include "gui/ui/language_tables.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace bvlc {

// The link list: owns the rows, their duplicate index and which rows are being probed (with their
// animation frames). Intake, the editing commands and the check controller change the list only
// through it; the grid and the status bar observe it. Changes are announced as narrowly as they
// happen: one row's status cell while it is probed, one row when its result arrives.
class LinkListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NumberColumn = 0,
        HostColumn = 1,
        LinkColumn = 2,
        StatusColumn = 3,  // the verdict in a word or two, with the server's status code
        ReasonColumn = 4,  // why: "login required", "deleted"; blank while the row is checked again
        NameColumn = 5,    // the file's name, as its host or the link's path gives it
        SizeColumn = 6,    // the file's size in the interface language's units
        CheckedColumn = 7, // when the row was last checked, with the mark of a changed verdict
        PackageColumn = 8, // the state and name of the split archive the row's file is a part of
        ColumnCount = 9
    };
    // A column's name that does not change with the language or the column's place: the key a
    // column's width and visibility are kept under.
    static QString columnName(int column);
    enum Role {
        StatusIconRole = Qt::UserRole + 1, // int index into the link-status icons
        HostIconRole,                      // int index into the host-support icons
        TextLookRole,                      // int LinkTextLook of the link column
        // QString "12." of the number column. The number is positional, so it is not the cell's
        // display data, which must stay with its row when rows above it go.
        RowNumberRole,
        // QString: the whole link of the link column, whose display text is cut at MaxShownLinkBytes.
        FullLinkRole,
    };
    // A row draws and measures at most this much of its link, so a link of a megabyte costs no more
    // than one of a few kilobytes to lay out; the model, the tooltip and the clipboard keep it whole.
    static constexpr std::size_t MaxShownLinkBytes = 4096;

    explicit LinkListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A column's name that stays when columns are added or moved, in every language ("Status"):
    // what the grid keeps its width and visibility under.
    static QString columnKey(int column);
    // The name a column's look was kept under in a German window before the names were fixed.
    static std::optional<QString> formerColumnKey(int column);
    // The column's name as the header's pop-up menu shows it.
    QString columnName(int column, InterfaceLanguage language) const;
    // Whether any row shows something in the column: an empty column is the first to give way in
    // a narrow window. Stops at the first row that does.
    bool columnHasContent(int column) const;
    // Whether any of the rows first to last (inclusive) shows something in the column.
    bool columnHasContent(int column, int first, int last) const;

    // ---- the rows
    const std::vector<LinkItem>& rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.empty(); }
    QString linkAt(int row) const;
    QStringList linksAt(const std::vector<int>& rows) const;
    bool contains(const QString& link) const;

    // Appends every new link of a pasted or dropped text (UTF-8); returns how many were added.
    // With a sourceFile, each new row remembers the file and where in it its link stands.
    IntakeCounts addLinksFromText(std::string_view utf8, std::string_view sourceFile = {});
    // Appends the links a page gave, each with the page as its source.
    IntakeCounts addPageLinks(const PageGrab& grab);
    // Appends a folder's listed files, each with its name and size and the folder as its source.
    IntakeCounts addFolderFiles(std::string_view folder, const FolderListing& listing);
    // Asks again which hosts are supported, after the hoster rules changed.
    void reclassifyHosts();
    // Removes the given rows and their links from the duplicate index; the others keep their order.
    void removeRows(std::vector<int> rows) { takeRows(std::move(rows)); }
    using QAbstractTableModel::removeRows; // the model interface's overload stays callable
    // The same, handing back the removed rows in list order (what Undo puts back).
    std::vector<LinkItem> takeRows(std::vector<int> rows);
    // Puts rows back where they stood: `rows` ascending, each item's row once all are back. False
    // (and nothing changes) when the rows do not fit the list.
    bool putBackRows(const std::vector<int>& rows, std::vector<LinkItem> items);
    // The whole list at once (a kept list restored, a new list).
    void replaceAllRows(std::vector<LinkItem> rows);
    // Rows in list order whose verdict passes `keep`.
    template <typename Predicate> std::vector<int> rowsWhere(Predicate keep) const {
        std::vector<int> found;
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            if (keep(m_rows[row]))
                found.push_back(static_cast<int>(row));
        }
        return found;
    }

    // ---- check state
    // Marks a row as probed and shows `frame` of the animation in its status cell.
    void setProbeFrame(int row, int frame);
    bool isProbed(int row) const { return m_probeFrames.contains(row); }
    std::size_t probedRowCount() const { return m_probeFrames.size(); }
    // Stores a probe's result in its row, which is no longer probed. False when the row no longer
    // holds that link (it was removed meanwhile); nothing changes then.
    bool storeResult(int row, const LinkItem& result);
    // The row is not probed any more (it was passed over).
    void clearProbeFrame(int row);
    // No row is probed any more (the run has ended).
    void clearProbeFrames();
    // What the status cell says while a row waits for its host or is asked again: "waiting for
    // host — 42 s" while secondsLeft > 0, else "retry 1 of 2". Nothing shows the row's own words.
    struct WaitNote {
        int secondsLeft = 0;
        int retry = 0;
        int retries = 0;
        friend bool operator==(const WaitNote&, const WaitNote&) = default;
    };
    void setWaitNote(int row, std::optional<WaitNote> note);

    // ---- looks
    void setHintTexts(const MainWindowHintTexts& texts);
    void setDarkStyle(bool dark);
    // The language of the status column's words.
    void setLanguage(InterfaceLanguage language);
    // The check time-out the status column names for a timed-out row ("timed out (10 s)").
    void setCheckTimeout(int seconds);
    // Where "now" comes from: the Checked column's ages and the time new rows arrive.
    void setClock(std::function<StoreTime()> clock) { m_clock = std::move(clock); }
    StoreTime now() const { return m_clock(); }
    // The Checked column shows its ages afresh (time has passed).
    void refreshCheckedAges();

    // ---- summary
    // The rows counted by verdict, kept up to date with every change of a row.
    const SummaryCounts& summary() const { return m_summary; }
    // The packages of split-archive parts among the rows, as the list stands now. Results follow
    // each other fast in a run, so after one the packages are judged afresh a moment later (the
    // Package column and packagesChanged follow then); this call judges at once when one is due.
    const PackageList& packages();
    // As the Package column shows them, without judging afresh: what the summary counts.
    PackageCounts shownPackageCounts() const { return countPackages(m_packages); }

signals:
    void summaryChanged();
    void packagesChanged();

private:
    // Lets `append` add rows at the end of the list (and to the index), then announces them.
    IntakeCounts appendRows(const std::function<IntakeCounts(std::vector<LinkItem>&, LinkIndex&)>& append);
    void removeRuns(const std::vector<int>& sortedRows);
    void insertRuns(const std::vector<int>& sortedRows, std::vector<LinkItem> items);
    QVariant statusWords(const LinkItem& item) const;
    QVariant waitNoteText(const WaitNote& note) const;
    QString checkedWords(const LinkItem& item) const;
    QVariant checkedHint(const LinkItem& item) const;
    void announceStatusColumn(const QList<int>& roles);
    QVariant cellHint(const LinkItem& item, int column) const;
    QVariant statusHint(const LinkItem& item) const;
    QVariant displayText(const LinkItem& item, int column) const;
    QVariant statusIcon(int row, const LinkItem& item) const;
    void announceStatusCell(int row);
    // The reason's cell empties while its row is checked and fills again after.
    void announceReasonCell(int row);
    QVariant reasonText(int row, const LinkItem& item) const;
    QVariant packageText(int row) const;
    QVariant packageHint(int row) const;
    // Judges the packages afresh and announces the Package column.
    void refreshPackages();
    void refreshPackagesSoon();
    bool isRow(int row) const { return row >= 0 && static_cast<std::size_t>(row) < m_rows.size(); }

    std::vector<LinkItem> m_rows;
    LinkIndex m_index;
    std::map<int, int> m_probeFrames; // row → animation frame
    std::map<int, WaitNote> m_waitNotes;
    MainWindowHintTexts m_hints{};
    bool m_darkStyle = false;
    InterfaceLanguage m_language = InterfaceLanguage::English;
    int m_checkTimeout = 0;
    std::function<StoreTime()> m_clock;
    SummaryCounts m_summary;
    PackageList m_packages;
    QTimer m_packageTimer;
};

} // namespace bvlc
