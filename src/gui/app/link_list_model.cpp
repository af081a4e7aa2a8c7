#include "gui/app/link_list_model.h"

#include "core/check/check_record.h"
#include "core/check/link_verdict.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "core/results/checked_age.h"
#include "core/results/status_meaning.h"
#include "gui/app/image_lists.h"
#include "gui/app/link_cell_rules.h"
#include "gui/app/status_words.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/store_texts.h"

#include <QDateTime>
#include <QLocale>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace bvlc {

namespace {

// A sentence where one says what the status words say; empty where only the words themselves
// (a time-out, a refused connection, an unknown host) tell what happened.
QStringView StatusSentenceOf(TStatusMeaning meaning, const MainWindowHintTexts& hints,
                             const WindowWordTexts& words, const FileColumnTexts& fileWords) {
    switch (meaning) {
    case TStatusMeaning::Unavailable:
        return fileWords.unavailable;
    case TStatusMeaning::Blocked:
        return fileWords.blocked;
    case TStatusMeaning::Suspect:
        return fileWords.suspect;
    case TStatusMeaning::TryLater:
        return words.tryLaterHint;
    case TStatusMeaning::Ok:
        return hints.linkIsOk;
    case TStatusMeaning::Dead:
        return hints.linkIsDead;
    case TStatusMeaning::ServerError:
        return hints.serverError;
    default:
        return {};
    }
}

QStringView HostHintText(HostHint hint, const MainWindowHintTexts& hints) {
    switch (hint) {
    case HostHint::Supported:
        return hints.supported;
    case HostHint::Unsupported:
        return hints.unsupported;
    case HostHint::Unknown:
        break;
    }
    return hints.unknownSupport;
}

QVariant TextOrNothing(QStringView text) {
    return text.isEmpty() ? QVariant() : QVariant(text.toString());
}

QLocale LocaleOf(TInterfaceLanguage language) {
    return IsGerman(language) ? QLocale(QLocale::German, QLocale::Germany)
                              : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Units of 1024, named as file hosts and file managers name them ("1.5 GB", "700 MB"), with
// about three digits: the exact bytes are in the cell's hint.
QString SizeText(std::int64_t bytes, TInterfaceLanguage language) {
    const QLocale locale = LocaleOf(language);
    if (bytes < 1024)
        return FileColumnTextsFor(language).bytes.toString().arg(locale.toString(bytes));
    constexpr std::array<QStringView, 6> Units{u"KB", u"MB", u"GB", u"TB", u"PB", u"EB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.6 KB would be written "1024 KB"; it is 1.0 MB.
    while (value >= 1023.5 && unit + 1 < Units.size()) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', value < 100 ? 1 : 0) + QLatin1Char(' ') + Units[unit].toString();
}

// Text that Qt would take for rich text is shown as it stands: evidence quotes pages, and a page's
// markup must neither render nor hide the words.
QString AsPlainHint(const QStringList& lines) {
    const QString text = lines.join(QLatin1Char('\n'));
    if (!Qt::mightBeRichText(text))
        return text;
    QStringList escaped;
    for (const QString& line : lines)
        escaped.append(line.toHtmlEscaped());
    return QStringLiteral("<p style='white-space:pre-wrap'>") + escaped.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

// Beyond this many separate runs of rows, one reset costs the views less than announcing each.
constexpr std::size_t MostNarrowAnnouncements = 16;

struct TRowRun {
    int first;
    int last;
};

// Ascending rows as runs of neighbours.
std::vector<TRowRun> RowRuns(const std::vector<int>& sortedRows) {
    std::vector<TRowRun> runs;
    for (int row : sortedRows) {
        if (!runs.empty() && runs.back().last + 1 == row)
            runs.back().last = row;
        else
            runs.push_back({row, row});
    }
    return runs;
}

// The link's start, cut at a character boundary, with an ellipsis when anything was left out.
QString ShownLink(const std::string& link) {
    if (link.size() <= LinkListModel::MaxShownLinkBytes)
        return QString::fromStdString(link);
    std::size_t end = LinkListModel::MaxShownLinkBytes;
    while (end > 0 && (static_cast<unsigned char>(link[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(link.data(), static_cast<qsizetype>(end)) + QChar(0x2026);
}

} // namespace

namespace {

QString AgeWords(const CheckedAge& age, const StoreTexts& texts) {
    switch (age.unit) {
    case CheckedAge::Unit::JustNow:
        break;
    case CheckedAge::Unit::Minutes:
        return texts.minutesAgo.toString().arg(age.count);
    case CheckedAge::Unit::Hours:
        return texts.hoursAgo.toString().arg(age.count);
    case CheckedAge::Unit::Days:
        return age.count == 1 ? texts.dayAgo.toString() : texts.daysAgo.toString().arg(age.count);
    }
    return texts.justNow.toString();
}

QStringView ChangeWords(VerdictChange change, const StoreTexts& texts) {
    switch (change) {
    case VerdictChange::NewlyDead:
        return texts.newlyDead;
    case VerdictChange::BackOnline:
        return texts.backOnline;
    case VerdictChange::Changed:
        return texts.changed;
    case VerdictChange::None:
        break;
    }
    return {};
}

} // namespace

LinkListModel::LinkListModel(QObject* parent) : QAbstractTableModel(parent), clock_(StoreTimeNow) {
    setObjectName(QStringLiteral("linkListModel"));
}

int LinkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LinkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString LinkListModel::columnName(int column) {
    switch (column) {
    case NumberColumn:
        return QStringLiteral("number");
    case HostColumn:
        return QStringLiteral("host");
    case LinkColumn:
        return QStringLiteral("link");
    case StatusColumn:
        return QStringLiteral("status");
    case NameColumn:
        return QStringLiteral("name");
    case SizeColumn:
        return QStringLiteral("size");
    case CheckedColumn:
        return QStringLiteral("checked");
    default:
        return {};
    }
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || !isRow(row))
        return {};
    const TLinkItem& item = rows_[static_cast<std::size_t>(row)];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == StatusColumn) {
            const auto note = waitNotes_.find(row);
            if (note != waitNotes_.end())
                return waitNoteText(note->second);
        }
        return displayText(item, column);
    case FullLinkRole:
        return column == LinkColumn ? QVariant(QString::fromStdString(item.Link)) : QVariant();
    case Qt::ToolTipRole:
        return cellHint(item, column);
    case Qt::TextAlignmentRole:
        return column == NumberColumn || column == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case StatusIconRole:
        return column == StatusColumn ? statusIcon(row, item) : QVariant();
    case HostIconRole:
        return column == HostColumn ? QVariant(HostIconIndex(item, darkStyle_)) : QVariant();
    case RowNumberRole:
        return column == NumberColumn ? QVariant(QString::number(row + 1) + QLatin1Char('.')) : QVariant();
    case TextLookRole:
        return column == LinkColumn ? QVariant(static_cast<int>(LinkTextLookOf(item))) : QVariant();
    default:
        return {};
    }
}

QVariant LinkListModel::statusIcon(int row, const TLinkItem& item) const {
    if (const auto probed = probeFrames_.find(row); probed != probeFrames_.end())
        return ProbeIconOf(probed->second);
    // A probe that gave up at the time-out is a server error to the verdict, but shows its clock.
    if (RowStatus(item).Meaning == TStatusMeaning::TimedOut)
        return status_icon::TimedOut;
    return StatusIconOf(LinkVerdict(item));
}

QVariant LinkListModel::statusWords(const TLinkItem& item) const {
    return StatusWords(RowStatus(item), checkTimeout_, language_);
}

QVariant LinkListModel::waitNoteText(const WaitNote& note) const {
    const HostWaitTexts& texts = HostWaitTextsFor(language_);
    if (note.secondsLeft > 0)
        return texts.waitingForHost.toString().arg(note.secondsLeft);
    return texts.retry.toString().arg(note.retry).arg(note.retries);
}

void LinkListModel::setWaitNote(int row, std::optional<WaitNote> note) {
    if (!isRow(row))
        return;
    const auto found = waitNotes_.find(row);
    if (note ? found != waitNotes_.end() && found->second == *note : found == waitNotes_.end())
        return;
    if (note)
        waitNotes_[row] = *note;
    else
        waitNotes_.erase(found);
    announceStatusCell(row);
}

// "3 min ago", with the mark of a verdict the last check changed: "just now · newly dead".
QString LinkListModel::checkedWords(const TLinkItem& item) const {
    if (!item.History.checkedAt)
        return {};
    const StoreTexts& texts = StoreTextsFor(language_);
    QString words = AgeWords(CheckedAgeOf(*item.History.checkedAt, clock_()), texts);
    if (const QStringView change = ChangeWords(LastVerdictChange(item), texts); !change.isEmpty())
        words += QStringLiteral(" · ") + change.toString();
    return words;
}

QVariant LinkListModel::checkedHint(const TLinkItem& item) const {
    if (!item.History.checkedAt)
        return {};
    const StoreTexts& texts = StoreTextsFor(language_);
    const QDateTime checked =
        QDateTime::fromSecsSinceEpoch(item.History.checkedAt->time_since_epoch().count());
    QString hint =
        texts.checkedAtHint.toString().arg(checked.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (item.History.previousVerdict) {
        const TRowStatus previous{.HttpCode = std::nullopt,
                                  .Meaning = StatusMeaningOf(*item.History.previousVerdict),
                                  .Reason = {}};
        hint += QLatin1Char('\n') + texts.previousHint.toString().arg(StatusWords(previous, 0, language_));
    }
    return hint;
}

QVariant LinkListModel::displayText(const TLinkItem& item, int column) const {
    switch (column) {
    case StatusColumn:
        return statusWords(item);
    case LinkColumn:
        return ShownLink(item.Link);
    case NameColumn:
        return QString::fromStdString(item.FileName);
    case CheckedColumn:
        return checkedWords(item);
    case SizeColumn:
        return item.FileSize > 0 ? SizeText(item.FileSize, language_) : QString();
    default:
        return QString();
    }
}

QVariant LinkListModel::cellHint(const TLinkItem& item, int column) const {
    switch (column) {
    case CheckedColumn:
        return checkedHint(item);
    case HostColumn:
        return TextOrNothing(HostHintText(HostHintOf(item), hints_));
    case StatusColumn:
        return statusHint(item);
    case SizeColumn:
        if (item.FileSize <= 0)
            return {};
        return FileColumnTextsFor(language_).bytes.toString().arg(
            LocaleOf(language_).toString(item.FileSize));
    default:
        return {};
    }
}

// The verdict's sentence, or its full words when a reason goes with it or the words say it all
// (the cell may cut them short),
// then who decided and on what evidence. The evidence is the server's or the rule's text, shown
// as it is in either language.
QVariant LinkListModel::statusHint(const TLinkItem& item) const {
    const FileColumnTexts& fileWords = FileColumnTextsFor(language_);
    QStringList lines;
    const TRowStatus status = RowStatus(item);
    const QStringView sentence =
        status.Reason.empty()
            ? StatusSentenceOf(status.Meaning, hints_, WindowWordTextsFor(language_), fileWords)
            : QStringView();
    if (!sentence.isEmpty())
        lines.append(sentence.toString());
    else if (const QString words = statusWords(item).toString(); !words.isEmpty())
        lines.append(words);
    if (!item.Hoster.empty())
        lines.append(fileWords.hoster.toString().arg(QString::fromStdString(item.Hoster)));
    if (!item.Evidence.empty())
        lines.append(fileWords.evidence.toString().arg(QString::fromStdString(item.Evidence)));
    return lines.isEmpty() ? QVariant() : QVariant(AsPlainHint(lines));
}

QVariant LinkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LinkColumn:
        return QStringLiteral("Link");
    case StatusColumn:
        return QStringLiteral("Status");
    case NameColumn:
        return FileColumnTextsFor(language_).name.toString();
    case SizeColumn:
        return FileColumnTextsFor(language_).size.toString();
    case CheckedColumn:
        return StoreTextsFor(language_).checkedColumn.toString();
    default:
        return QStringLiteral(" ");
    }
}

QString LinkListModel::columnKey(int column) const {
    switch (column) {
    case NumberColumn:
        return QStringLiteral("Number");
    case HostColumn:
        return QStringLiteral("Host");
    case LinkColumn:
        return QStringLiteral("Link");
    case StatusColumn:
        return QStringLiteral("Status");
    default: // a column of its own caption
        break;
    }
    QString key = headerData(column, Qt::Horizontal).toString();
    key.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return key.isEmpty() ? QStringLiteral("Column%1").arg(column) : key;
}

QString LinkListModel::columnName(int column, TInterfaceLanguage language) const {
    const DesktopTexts& texts = DesktopTextsFor(language);
    switch (column) {
    case NumberColumn:
        return texts.numberColumn.toString();
    case HostColumn:
        return texts.hostColumn.toString();
    case LinkColumn:
        return texts.linkColumn.toString();
    case StatusColumn:
        return texts.statusColumn.toString();
    default:
        return headerData(column, Qt::Horizontal).toString();
    }
}

Qt::ItemFlags LinkListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QString LinkListModel::linkAt(int row) const {
    return isRow(row) ? QString::fromStdString(rows_[static_cast<std::size_t>(row)].Link) : QString();
}

QStringList LinkListModel::linksAt(const std::vector<int>& rows) const {
    QStringList links;
    for (int row : rows) {
        if (isRow(row))
            links.append(linkAt(row));
    }
    return links;
}

bool LinkListModel::contains(const QString& link) const {
    return index_.Contains(link.toStdString());
}

TIntakeCounts LinkListModel::addLinksFromText(std::string_view utf8) {
    const std::size_t before = rows_.size();
    const TIntakeCounts counts = AddLinksFromText(rows_, index_, utf8, ClassifyLinkHost);
    if (counts.Added == 0)
        return counts;
    const StoreTime now = clock_();
    for (std::size_t row = before; row < rows_.size(); ++row)
        rows_[row].History.addedAt = now;
    // Intake only appends: the new rows are set aside and put back inside the insertion, so the
    // view hears of exactly the rows that arrive.
    std::vector<TLinkItem> arrived(
        std::make_move_iterator(rows_.begin() + static_cast<std::ptrdiff_t>(before)),
        std::make_move_iterator(rows_.end()));
    rows_.resize(before);
    beginInsertRows(QModelIndex(), static_cast<int>(before), static_cast<int>(before + arrived.size()) - 1);
    for (const TLinkItem& item : arrived)
        summary_.Add(item);
    rows_.insert(rows_.end(), std::make_move_iterator(arrived.begin()),
                 std::make_move_iterator(arrived.end()));
    endInsertRows();
    emit summaryChanged();
    return counts;
}

std::vector<TLinkItem> LinkListModel::takeRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return !isRow(row); });
    std::vector<TLinkItem> taken;
    taken.reserve(rows.size());
    for (int row : rows) {
        const TLinkItem& item = rows_[static_cast<std::size_t>(row)];
        summary_.Remove(item);
        index_.Erase(item.Link);
        taken.push_back(item);
    }
    removeRuns(rows);
    if (!taken.empty())
        emit summaryChanged();
    return taken;
}

void LinkListModel::removeRuns(const std::vector<int>& sortedRows) {
    const std::vector<TRowRun> runs = RowRuns(sortedRows);
    if (runs.size() > MostNarrowAnnouncements) {
        beginResetModel();
        std::vector<bool> removed(rows_.size(), false);
        for (int row : sortedRows)
            removed[static_cast<std::size_t>(row)] = true;
        std::size_t kept = 0;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (removed[row])
                continue;
            if (kept != row)
                rows_[kept] = std::move(rows_[row]);
            ++kept;
        }
        rows_.resize(kept);
        endResetModel();
        return;
    }
    // From the highest run down, so lower indexes stay valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->last);
        rows_.erase(rows_.begin() + run->first, rows_.begin() + run->last + 1);
        endRemoveRows();
    }
}

bool LinkListModel::putBackRows(const std::vector<int>& rows, std::vector<TLinkItem> items) {
    if (rows.size() != items.size() || rows.empty())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool ascending = i == 0 ? rows[i] >= 0 : rows[i] > rows[i - 1];
        if (!ascending || static_cast<std::size_t>(rows[i]) > rows_.size() + i)
            return false;
    }
    for (const TLinkItem& item : items) {
        summary_.Add(item);
        index_.Insert(item.Link);
    }
    insertRuns(rows, std::move(items));
    emit summaryChanged();
    return true;
}

void LinkListModel::insertRuns(const std::vector<int>& sortedRows, std::vector<TLinkItem> items) {
    const std::vector<TRowRun> runs = RowRuns(sortedRows);
    if (runs.size() > MostNarrowAnnouncements) {
        beginResetModel();
        std::vector<TLinkItem> merged;
        merged.reserve(rows_.size() + items.size());
        std::size_t old = 0;
        std::size_t back = 0;
        while (merged.size() < rows_.size() + items.size()) {
            if (back < items.size() && static_cast<std::size_t>(sortedRows[back]) == merged.size())
                merged.push_back(std::move(items[back++]));
            else
                merged.push_back(std::move(rows_[old++]));
        }
        rows_ = std::move(merged);
        endResetModel();
        return;
    }
    // From the lowest run up: every row before a run already stands where it will stay.
    auto item = items.begin();
    for (const TRowRun& run : runs) {
        const auto count = static_cast<std::ptrdiff_t>(run.last - run.first + 1);
        beginInsertRows(QModelIndex(), run.first, run.last);
        rows_.insert(rows_.begin() + run.first, std::make_move_iterator(item),
                     std::make_move_iterator(item + count));
        endInsertRows();
        item += count;
    }
}

void LinkListModel::replaceAllRows(std::vector<TLinkItem> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    index_.Rebuild(rows_);
    summary_ = CountSummary(rows_);
    probeFrames_.clear();
    endResetModel();
    emit summaryChanged();
}

void LinkListModel::announceStatusCell(int row) {
    const QModelIndex cell = index(row, StatusColumn);
    emit dataChanged(cell, cell, {StatusIconRole});
}

void LinkListModel::setProbeFrame(int row, int frame) {
    if (!isRow(row))
        return;
    if (const auto it = probeFrames_.find(row); it != probeFrames_.end() && it->second == frame)
        return;
    probeFrames_[row] = frame;
    announceStatusCell(row);
}

bool LinkListModel::storeResult(int row, const TLinkItem& result) {
    if (!isRow(row) || rows_[static_cast<std::size_t>(row)].Link != result.Link)
        return false;
    TLinkItem& stored = rows_[static_cast<std::size_t>(row)];
    const TSummaryCounts before = summary_;
    summary_.Remove(stored);
    summary_.Add(result);
    stored = result;
    probeFrames_.erase(row);
    waitNotes_.erase(row);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    if (summary_ != before)
        emit summaryChanged();
    return true;
}

void LinkListModel::clearProbeFrame(int row) {
    const bool noted = waitNotes_.erase(row) > 0;
    if ((probeFrames_.erase(row) > 0 || noted) && isRow(row))
        announceStatusCell(row);
}

void LinkListModel::clearProbeFrames() {
    for (const auto& [row, note] : std::exchange(waitNotes_, {})) {
        if (isRow(row) && !probeFrames_.contains(row))
            announceStatusCell(row);
    }
    std::map<int, int> probed;
    probed.swap(probeFrames_);
    for (const auto& [row, frame] : probed) {
        if (isRow(row))
            announceStatusCell(row);
    }
}

void LinkListModel::setHintTexts(const MainWindowHintTexts& texts) {
    hints_ = texts;
    if (!rows_.empty())
        emit dataChanged(index(0, HostColumn), index(rowCount() - 1, StatusColumn), {Qt::ToolTipRole});
}

void LinkListModel::setLanguage(TInterfaceLanguage language) {
    if (language_ == language)
        return;
    language_ = language;
    if (!rows_.empty())
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, CheckedColumn),
                         {Qt::DisplayRole, Qt::ToolTipRole});
    emit headerDataChanged(Qt::Horizontal, NameColumn, CheckedColumn);
}

void LinkListModel::setCheckTimeout(int seconds) {
    if (checkTimeout_ == seconds)
        return;
    checkTimeout_ = seconds;
    announceStatusColumn({Qt::DisplayRole});
}

void LinkListModel::refreshCheckedAges() {
    if (!rows_.empty())
        emit dataChanged(index(0, CheckedColumn), index(rowCount() - 1, CheckedColumn), {Qt::DisplayRole});
}

void LinkListModel::announceStatusColumn(const QList<int>& roles) {
    if (!rows_.empty())
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, StatusColumn), roles);
}

void LinkListModel::setDarkStyle(bool dark) {
    if (darkStyle_ == dark)
        return;
    darkStyle_ = dark;
    if (!rows_.empty())
        emit dataChanged(index(0, HostColumn), index(rowCount() - 1, HostColumn), {HostIconRole});
}

} // namespace bvlc
