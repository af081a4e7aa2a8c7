#include "gui/app/list/link_list_model.h"

#include "core/check/run/check_record.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "core/results/checked_age.h"
#include "gui/app/list/image_lists.h"
#include "gui/app/list/link_cell_rules.h"
#include "gui/app/list/status_words.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/package_texts.h"
#include "gui/ui/page_grab_texts.h"
#include "gui/ui/source_texts.h"
#include "gui/ui/store_texts.h"

#include <QDateTime>
#include <QLocale>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <chrono>

namespace bvlc {

namespace {

// A sentence where one says what the status words say; empty where only the words themselves
// (a time-out, a refused connection, an unknown host) tell what happened.
QStringView statusSentenceOf(StatusMeaning meaning, const MainWindowHintTexts& hints,
                             const WindowWordTexts& words, const FileColumnTexts& fileWords) {
    switch (meaning) {
    case StatusMeaning::Unavailable:
        return fileWords.unavailable;
    case StatusMeaning::Blocked:
        return fileWords.blocked;
    case StatusMeaning::Suspect:
        return fileWords.suspect;
    case StatusMeaning::TryLater:
        return words.tryLaterHint;
    case StatusMeaning::Ok:
        return hints.linkIsOk;
    case StatusMeaning::Dead:
        return hints.linkIsDead;
    case StatusMeaning::ServerError:
        return hints.serverError;
    default:
        return {};
    }
}

QStringView hostHintText(HostHint hint, const MainWindowHintTexts& hints) {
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

QVariant textOrNothing(QStringView text) {
    return text.isEmpty() ? QVariant() : QVariant(text.toString());
}

QLocale localeOf(InterfaceLanguage language) {
    return isGerman(language) ? QLocale(QLocale::German, QLocale::Germany)
                              : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Units of 1024, named as file hosts and file managers name them ("1.5 GB", "700 MB"), with
// about three digits: the exact bytes are in the cell's hint.
QString sizeText(std::int64_t bytes, InterfaceLanguage language) {
    const QLocale locale = localeOf(language);
    if (bytes < 1024)
        return fileColumnTextsFor(language).bytes.toString().arg(locale.toString(bytes));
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
QString asPlainHint(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n'));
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

struct RowRun {
    int first;
    int last;
};

// Ascending rows as runs of neighbours.
std::vector<RowRun> rowRuns(const std::vector<int>& sortedRows) {
    std::vector<RowRun> runs;
    for (int row : sortedRows) {
        if (!runs.empty() && runs.back().last + 1 == row)
            runs.back().last = row;
        else
            runs.push_back({row, row});
    }
    return runs;
}

// The link's start, cut at a character boundary, with an ellipsis when anything was left out.
QString shownLink(const std::string& link) {
    if (link.size() <= LinkListModel::MaxShownLinkBytes)
        return QString::fromStdString(link);
    std::size_t end = LinkListModel::MaxShownLinkBytes;
    while (end > 0 && (static_cast<unsigned char>(link[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(link.data(), static_cast<qsizetype>(end)) + QChar(0x2026);
}

} // namespace

namespace {

QStringView changeWords(VerdictChange change, const StoreTexts& texts) {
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

namespace {

// A run's results are judged for their packages a few times a second, not each; a list so long
// that judging it takes a while waits ten times as long as the judging took, so that it costs at
// most a tenth of the window's thread (100 000 rows: about 45 ms a time, see bench/package_bench).
constexpr int PackageRefreshMilliseconds = 250;
constexpr int LongestPackageRefreshMilliseconds = 3000;
constexpr int PackageRefreshPerJudging = 10;

} // namespace

LinkListModel::LinkListModel(QObject* parent) : QAbstractTableModel(parent), m_clock(storeTimeNow) {
    setObjectName(QStringLiteral("linkListModel"));
    m_packageTimer.setObjectName(QStringLiteral("packageTimer"));
    m_packageTimer.setSingleShot(true);
    m_packageTimer.setInterval(PackageRefreshMilliseconds);
    connect(&m_packageTimer, &QTimer::timeout, this, &LinkListModel::refreshPackages);
}

const PackageList& LinkListModel::packages() {
    if (m_packageTimer.isActive()) {
        m_packageTimer.stop();
        refreshPackages();
    }
    return m_packages;
}

void LinkListModel::refreshPackagesSoon() {
    if (!m_packageTimer.isActive())
        m_packageTimer.start();
}

void LinkListModel::refreshPackages() {
    m_packageTimer.stop();
    const bool hadPackages = !m_packages.packages.empty();
    const auto started = std::chrono::steady_clock::now();
    m_packages = packagesOfRows(m_rows);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    m_packageTimer.setInterval(std::clamp(static_cast<int>(took.count()) * PackageRefreshPerJudging,
                                          PackageRefreshMilliseconds, LongestPackageRefreshMilliseconds));
    if (!m_rows.empty() && (hadPackages || !m_packages.packages.empty()))
        emit dataChanged(index(0, PackageColumn), index(static_cast<int>(m_rows.size()) - 1, PackageColumn));
    emit packagesChanged();
}

QVariant LinkListModel::packageText(int row) const {
    const std::optional<RowPackage> place = rowPackage(m_packages, static_cast<std::size_t>(row));
    return place ? packageCellText(*place, m_language) : QString();
}

QVariant LinkListModel::packageHint(int row) const {
    const auto at = static_cast<std::size_t>(row);
    if (at >= m_packages.packageOfMember.size() || !m_packages.packageOfMember[at])
        return {};
    return packageHintText(m_packages.packages[*m_packages.packageOfMember[at]], m_packages.partOfMember[at],
                           m_language);
}

int LinkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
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
    case ReasonColumn:
        return QStringLiteral("reason");
    case NameColumn:
        return QStringLiteral("name");
    case SizeColumn:
        return QStringLiteral("size");
    case CheckedColumn:
        return QStringLiteral("checked");
    case PackageColumn:
        return QStringLiteral("package");
    default:
        return {};
    }
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || !isRow(row))
        return {};
    const LinkItem& item = m_rows[static_cast<std::size_t>(row)];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == StatusColumn) {
            const auto note = m_waitNotes.find(row);
            if (note != m_waitNotes.end())
                return waitNoteText(note->second);
            // The spinner alone does not say it to a reader, nor to a screen reader.
            if (m_probeFrames.contains(row))
                return checkingWord(m_language);
        }
        if (column == PackageColumn)
            return packageText(row);
        if (column == ReasonColumn)
            return reasonText(row, item);
        return displayText(item, column);
    case FullLinkRole:
        return column == LinkColumn ? QVariant(QString::fromStdString(item.link)) : QVariant();
    case Qt::ToolTipRole:
        return column == PackageColumn ? packageHint(row) : cellHint(item, column);
    case Qt::TextAlignmentRole:
        return column == NumberColumn || column == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case StatusIconRole:
        return column == StatusColumn ? statusIcon(row, item) : QVariant();
    case HostIconRole:
        return column == HostColumn ? QVariant(hostIconIndex(item, m_darkStyle)) : QVariant();
    case RowNumberRole:
        return column == NumberColumn ? QVariant(QString::number(row + 1) + QLatin1Char('.')) : QVariant();
    case TextLookRole:
        return column == LinkColumn ? QVariant(static_cast<int>(linkTextLookOf(item))) : QVariant();
    default:
        return {};
    }
}

QVariant LinkListModel::statusIcon(int row, const LinkItem& item) const {
    if (const auto probed = m_probeFrames.find(row); probed != m_probeFrames.end())
        return probeIconOf(probed->second);
    // A probe that gave up at the time-out is a server error to the verdict, but shows its clock.
    if (rowStatus(item).meaning == StatusMeaning::TimedOut)
        return status_icon::TimedOut;
    return statusIconOf(linkVerdict(item));
}

QVariant LinkListModel::statusWords(const LinkItem& item) const {
    return shortStatusWords(rowStatus(item), m_checkTimeout, m_language);
}

QVariant LinkListModel::reasonText(int row, const LinkItem& item) const {
    if (item.reason.empty() || m_probeFrames.contains(row) || m_waitNotes.contains(row))
        return QString();
    return bvlc::reasonText(item.reason, m_language);
}

bool LinkListModel::columnHasContent(int column) const {
    return !m_rows.empty() && columnHasContent(column, 0, static_cast<int>(m_rows.size()) - 1);
}

bool LinkListModel::columnHasContent(int column, int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_rows.size()) - 1);
    if (column == PackageColumn) {
        const std::vector<std::optional<std::size_t>>& member = m_packages.packageOfMember;
        for (int row = first; row <= last && static_cast<std::size_t>(row) < member.size(); ++row) {
            if (member[static_cast<std::size_t>(row)])
                return true;
        }
        return false;
    }
    for (int row = first; row <= last; ++row) {
        const LinkItem& item = m_rows[static_cast<std::size_t>(row)];
        switch (column) {
        case ReasonColumn:
            if (!item.reason.empty())
                return true;
            break;
        case NameColumn:
            if (!item.fileName.empty())
                return true;
            break;
        case SizeColumn:
            if (item.fileSize > 0)
                return true;
            break;
        case CheckedColumn:
            if (item.history.checkedAt)
                return true;
            break;
        default: // the number, host, link and status show in every row
            return true;
        }
    }
    return false;
}

QVariant LinkListModel::waitNoteText(const WaitNote& note) const {
    const HostWaitTexts& texts = hostWaitTextsFor(m_language);
    if (note.secondsLeft > 0)
        return texts.waitingForHost.toString().arg(note.secondsLeft);
    return texts.retry.toString().arg(note.retry).arg(note.retries);
}

void LinkListModel::setWaitNote(int row, std::optional<WaitNote> note) {
    if (!isRow(row))
        return;
    const auto found = m_waitNotes.find(row);
    if (note ? found != m_waitNotes.end() && found->second == *note : found == m_waitNotes.end())
        return;
    const bool noteComesOrGoes = note.has_value() == (found == m_waitNotes.end());
    if (note)
        m_waitNotes[row] = *note;
    else
        m_waitNotes.erase(found);
    announceStatusCell(row);
    if (noteComesOrGoes && !m_probeFrames.contains(row))
        announceReasonCell(row);
}

// "3 min ago", with the mark of a verdict the last check changed: "just now · newly dead".
QString LinkListModel::checkedWords(const LinkItem& item) const {
    if (!item.history.checkedAt)
        return {};
    const StoreTexts& texts = storeTextsFor(m_language);
    QString words = checkedAgeWords(checkedAgeOf(*item.history.checkedAt, m_clock()), m_language);
    if (const QStringView change = changeWords(lastVerdictChange(item), texts); !change.isEmpty())
        words += QStringLiteral(" · ") + change.toString();
    return words;
}

QVariant LinkListModel::checkedHint(const LinkItem& item) const {
    if (!item.history.checkedAt)
        return {};
    const StoreTexts& texts = storeTextsFor(m_language);
    const QDateTime checked =
        QDateTime::fromSecsSinceEpoch(item.history.checkedAt->time_since_epoch().count());
    QString hint =
        texts.checkedAtHint.toString().arg(checked.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (item.history.previousVerdict) {
        const RowStatus previous{
            .httpCode = std::nullopt, .meaning = *item.history.previousVerdict, .reason = {}};
        hint +=
            QLatin1Char('\n') + texts.previousHint.toString().arg(bvlc::statusWords(previous, 0, m_language));
    }
    return hint;
}

QVariant LinkListModel::displayText(const LinkItem& item, int column) const {
    switch (column) {
    case StatusColumn:
        return statusWords(item);
    case LinkColumn:
        return shownLink(item.link);
    case NameColumn:
        return QString::fromStdString(item.fileName);
    case CheckedColumn:
        return checkedWords(item);
    case SizeColumn:
        return item.fileSize > 0 ? sizeText(item.fileSize, m_language) : QString();
    default:
        return QString();
    }
}

QVariant LinkListModel::cellHint(const LinkItem& item, int column) const {
    switch (column) {
    case LinkColumn:
        if (!item.source.page.empty())
            return pageGrabTextsFor(m_language)
                .sourceHint.toString()
                .arg(QString::fromStdString(item.source.page));
        if (!item.source.file.empty())
            return sourceTextsFor(m_language)
                .fileHint.toString()
                .arg(QString::fromStdString(item.source.file))
                .arg(item.source.line)
                .arg(item.source.column);
        return {};
    case CheckedColumn:
        return checkedHint(item);
    case HostColumn:
        return textOrNothing(hostHintText(hostHintOf(item), m_hints));
    case StatusColumn:
        return statusHint(item);
    case SizeColumn:
        if (item.fileSize <= 0)
            return {};
        return fileColumnTextsFor(m_language)
            .bytes.toString()
            .arg(localeOf(m_language).toString(item.fileSize));
    default:
        return {};
    }
}

// The verdict's sentence, or its full words when a reason goes with it or the words say it all
// (the cell may cut them short),
// then who decided and on what evidence. The evidence is the server's or the rule's text, shown
// as it is in either language.
QVariant LinkListModel::statusHint(const LinkItem& item) const {
    const FileColumnTexts& fileWords = fileColumnTextsFor(m_language);
    QStringList lines;
    const RowStatus status = rowStatus(item);
    const QStringView sentence =
        status.reason.empty()
            ? statusSentenceOf(status.meaning, m_hints, windowWordTextsFor(m_language), fileWords)
            : QStringView();
    // The hint keeps the status the server answered, which the cell leaves out before a verdict
    // that rules decided.
    RowStatus answered = status;
    if (!answered.httpCode && (item.httpStatus > 0 || item.result >= 100))
        answered.httpCode = item.httpStatus > 0 ? item.httpStatus : item.result;
    if (!sentence.isEmpty())
        lines.append(sentence.toString());
    else if (const QString words = bvlc::statusWords(answered, m_checkTimeout, m_language); !words.isEmpty())
        lines.append(words);
    if (!item.hoster.empty())
        lines.append(fileWords.hoster.toString().arg(QString::fromStdString(item.hoster)));
    if (!item.evidence.empty())
        lines.append(fileWords.evidence.toString().arg(QString::fromStdString(item.evidence)));
    return lines.isEmpty() ? QVariant() : QVariant(asPlainHint(lines));
}

QVariant LinkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LinkColumn:
        return QStringLiteral("Link");
    case StatusColumn:
        return QStringLiteral("Status");
    case ReasonColumn:
        return desktopTextsFor(m_language).reasonColumn.toString();
    case NameColumn:
        return fileColumnTextsFor(m_language).name.toString();
    case SizeColumn:
        return fileColumnTextsFor(m_language).size.toString();
    case CheckedColumn:
        return storeTextsFor(m_language).checkedColumn.toString();
    case PackageColumn:
        return packageTextsFor(m_language).column.toString();
    default:
        return QStringLiteral(" ");
    }
}

QString LinkListModel::columnKey(int column) {
    switch (column) {
    case NumberColumn:
        return QStringLiteral("Number");
    case HostColumn:
        return QStringLiteral("Host");
    case LinkColumn:
        return QStringLiteral("Link");
    case StatusColumn:
        return QStringLiteral("Status");
    case ReasonColumn:
        return QStringLiteral("Reason");
    case NameColumn:
        return QStringLiteral("Name");
    case SizeColumn:
        return QStringLiteral("Size");
    case CheckedColumn:
        return QStringLiteral("Checked");
    case PackageColumn:
        return QStringLiteral("Package");
    default:
        return QStringLiteral("Column%1").arg(column);
    }
}

// Earlier versions named these columns after their German caption in a German window.
std::optional<QString> LinkListModel::formerColumnKey(int column) {
    QString caption;
    switch (column) {
    case NameColumn:
        caption = fileColumnTextsFor(InterfaceLanguage::German).name.toString();
        break;
    case SizeColumn:
        caption = fileColumnTextsFor(InterfaceLanguage::German).size.toString();
        break;
    case CheckedColumn:
        caption = storeTextsFor(InterfaceLanguage::German).checkedColumn.toString();
        break;
    default:
        return std::nullopt;
    }
    caption.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    if (caption.isEmpty() || caption == columnKey(column))
        return std::nullopt;
    return caption;
}

QString LinkListModel::columnName(int column, InterfaceLanguage language) const {
    const DesktopTexts& texts = desktopTextsFor(language);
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
    return isRow(row) ? QString::fromStdString(m_rows[static_cast<std::size_t>(row)].link) : QString();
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
    return m_index.contains(m_rows, link.toStdString());
}

void LinkListModel::reclassifyHosts() {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        LinkItem& item = m_rows[row];
        const HostKnowledge known = classifyLinkHost(item.link);
        if (known.supported == item.supported && known.unsupported == item.unsupported)
            continue;
        item.supported = known.supported;
        item.unsupported = known.unsupported;
        const QModelIndex cell = index(static_cast<int>(row), HostColumn);
        emit dataChanged(cell, cell);
    }
}

IntakeCounts LinkListModel::addLinksFromText(std::string_view utf8, std::string_view sourceFile) {
    return appendRows([utf8, sourceFile](std::vector<LinkItem>& rows, LinkIndex& index) {
        return bvlc::addLinksFromText(rows, index, utf8, classifyLinkHost, sourceFile);
    });
}

IntakeCounts LinkListModel::addPageLinks(const PageGrab& grab) {
    return appendRows([&grab](std::vector<LinkItem>& rows, LinkIndex& index) {
        return bvlc::addPageLinks(rows, index, grab, classifyLinkHost);
    });
}

IntakeCounts LinkListModel::addFolderFiles(std::string_view folder, const FolderListing& listing) {
    return appendRows([folder, &listing](std::vector<LinkItem>& rows, LinkIndex& index) {
        return bvlc::addFolderFiles(rows, index, folder, listing, classifyLinkHost);
    });
}

IntakeCounts
LinkListModel::appendRows(const std::function<IntakeCounts(std::vector<LinkItem>&, LinkIndex&)>& append) {
    const std::size_t before = m_rows.size();
    const IntakeCounts counts = append(m_rows, m_index);
    if (counts.added == 0)
        return counts;
    const StoreTime now = m_clock();
    for (std::size_t row = before; row < m_rows.size(); ++row)
        m_rows[row].history.addedAt = now;
    // Intake only appends: the new rows are set aside and put back inside the insertion, so the
    // view hears of exactly the rows that arrive.
    std::vector<LinkItem> arrived(
        std::make_move_iterator(m_rows.begin() + static_cast<std::ptrdiff_t>(before)),
        std::make_move_iterator(m_rows.end()));
    m_rows.resize(before);
    beginInsertRows(QModelIndex(), static_cast<int>(before), static_cast<int>(before + arrived.size()) - 1);
    for (const LinkItem& item : arrived)
        m_summary.add(item);
    m_rows.insert(m_rows.end(), std::make_move_iterator(arrived.begin()),
                  std::make_move_iterator(arrived.end()));
    endInsertRows();
    emit summaryChanged();
    refreshPackages();
    return counts;
}

std::vector<LinkItem> LinkListModel::takeRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return !isRow(row); });
    std::vector<LinkItem> taken;
    taken.reserve(rows.size());
    for (int row : rows) {
        const LinkItem& item = m_rows[static_cast<std::size_t>(row)];
        m_summary.remove(item);
        taken.push_back(item);
    }
    // The rows after a removed one move up: the index knows no row while the views hear of it.
    m_index.clear();
    removeRuns(rows);
    m_index.rebuild(m_rows);
    if (!taken.empty()) {
        emit summaryChanged();
        refreshPackages();
    }
    return taken;
}

void LinkListModel::removeRuns(const std::vector<int>& sortedRows) {
    const std::vector<RowRun> runs = rowRuns(sortedRows);
    if (runs.size() > MostNarrowAnnouncements) {
        beginResetModel();
        std::vector<bool> removed(m_rows.size(), false);
        for (int row : sortedRows)
            removed[static_cast<std::size_t>(row)] = true;
        std::size_t kept = 0;
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            if (removed[row])
                continue;
            if (kept != row)
                m_rows[kept] = std::move(m_rows[row]);
            ++kept;
        }
        m_rows.resize(kept);
        endResetModel();
        return;
    }
    // From the highest run down, so lower indexes stay valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->last);
        m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->last + 1);
        endRemoveRows();
    }
}

bool LinkListModel::putBackRows(const std::vector<int>& rows, std::vector<LinkItem> items) {
    if (rows.size() != items.size() || rows.empty())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool ascending = i == 0 ? rows[i] >= 0 : rows[i] > rows[i - 1];
        if (!ascending || static_cast<std::size_t>(rows[i]) > m_rows.size() + i)
            return false;
    }
    for (const LinkItem& item : items)
        m_summary.add(item);
    m_index.clear();
    insertRuns(rows, std::move(items));
    m_index.rebuild(m_rows);
    emit summaryChanged();
    refreshPackages();
    return true;
}

void LinkListModel::insertRuns(const std::vector<int>& sortedRows, std::vector<LinkItem> items) {
    const std::vector<RowRun> runs = rowRuns(sortedRows);
    if (runs.size() > MostNarrowAnnouncements) {
        beginResetModel();
        std::vector<LinkItem> merged;
        merged.reserve(m_rows.size() + items.size());
        std::size_t old = 0;
        std::size_t back = 0;
        while (merged.size() < m_rows.size() + items.size()) {
            if (back < items.size() && static_cast<std::size_t>(sortedRows[back]) == merged.size())
                merged.push_back(std::move(items[back++]));
            else
                merged.push_back(std::move(m_rows[old++]));
        }
        m_rows = std::move(merged);
        endResetModel();
        return;
    }
    // From the lowest run up: every row before a run already stands where it will stay.
    auto item = items.begin();
    for (const RowRun& run : runs) {
        const auto count = static_cast<std::ptrdiff_t>(run.last) - run.first + 1;
        beginInsertRows(QModelIndex(), run.first, run.last);
        m_rows.insert(m_rows.begin() + run.first, std::make_move_iterator(item),
                      std::make_move_iterator(item + count));
        endInsertRows();
        item += count;
    }
}

void LinkListModel::replaceAllRows(std::vector<LinkItem> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_index.rebuild(m_rows);
    m_summary = countSummary(m_rows);
    m_probeFrames.clear();
    m_packages = packagesOfRows(m_rows);
    endResetModel();
    emit summaryChanged();
    emit packagesChanged();
}

void LinkListModel::announceStatusCell(int row) {
    const QModelIndex cell = index(row, StatusColumn);
    emit dataChanged(cell, cell, {StatusIconRole});
}

void LinkListModel::announceReasonCell(int row) {
    if (isRow(row) && !m_rows[static_cast<std::size_t>(row)].reason.empty()) {
        const QModelIndex cell = index(row, ReasonColumn);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void LinkListModel::setProbeFrame(int row, int frame) {
    if (!isRow(row))
        return;
    const auto it = m_probeFrames.find(row);
    if (it != m_probeFrames.end() && it->second == frame)
        return;
    const bool began = it == m_probeFrames.end() && !m_waitNotes.contains(row);
    m_probeFrames[row] = frame;
    announceStatusCell(row);
    if (began)
        announceReasonCell(row);
}

bool LinkListModel::storeResult(int row, const LinkItem& result) {
    if (!isRow(row) || m_rows[static_cast<std::size_t>(row)].link != result.link)
        return false;
    LinkItem& stored = m_rows[static_cast<std::size_t>(row)];
    const SummaryCounts before = m_summary;
    m_summary.remove(stored);
    m_summary.add(result);
    stored = result;
    m_probeFrames.erase(row);
    m_waitNotes.erase(row);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    if (m_summary != before)
        emit summaryChanged();
    refreshPackagesSoon();
    return true;
}

void LinkListModel::clearProbeFrame(int row) {
    const bool noted = m_waitNotes.erase(row) > 0;
    if ((m_probeFrames.erase(row) > 0 || noted) && isRow(row)) {
        announceStatusCell(row);
        announceReasonCell(row);
    }
}

void LinkListModel::clearProbeFrames() {
    packages(); // the run has ended: its last results count at once
    for (const auto& [row, note] : std::exchange(m_waitNotes, {})) {
        if (isRow(row) && !m_probeFrames.contains(row)) {
            announceStatusCell(row);
            announceReasonCell(row);
        }
    }
    std::map<int, int> probed;
    probed.swap(m_probeFrames);
    for (const auto& [row, frame] : probed) {
        if (isRow(row)) {
            announceStatusCell(row);
            announceReasonCell(row);
        }
    }
}

void LinkListModel::setHintTexts(const MainWindowHintTexts& texts) {
    m_hints = texts;
    if (!m_rows.empty())
        emit dataChanged(index(0, HostColumn), index(rowCount() - 1, StatusColumn), {Qt::ToolTipRole});
}

void LinkListModel::setLanguage(InterfaceLanguage language) {
    if (m_language == language)
        return;
    m_language = language;
    if (!m_rows.empty())
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, PackageColumn),
                         {Qt::DisplayRole, Qt::ToolTipRole});
    emit headerDataChanged(Qt::Horizontal, StatusColumn, PackageColumn);
}

void LinkListModel::setCheckTimeout(int seconds) {
    if (m_checkTimeout == seconds)
        return;
    m_checkTimeout = seconds;
    announceStatusColumn({Qt::DisplayRole});
}

void LinkListModel::refreshCheckedAges() {
    if (!m_rows.empty())
        emit dataChanged(index(0, CheckedColumn), index(rowCount() - 1, CheckedColumn), {Qt::DisplayRole});
}

void LinkListModel::announceStatusColumn(const QList<int>& roles) {
    if (!m_rows.empty())
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, StatusColumn), roles);
}

void LinkListModel::setDarkStyle(bool dark) {
    if (m_darkStyle == dark)
        return;
    m_darkStyle = dark;
    if (!m_rows.empty())
        emit dataChanged(index(0, HostColumn), index(rowCount() - 1, HostColumn), {HostIconRole});
}

} // namespace bvlc
