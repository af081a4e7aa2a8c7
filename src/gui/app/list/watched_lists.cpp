#include "gui/app/list/watched_lists.h"

#include "core/log/log.h"
#include "core/results/scheduled_check.h"
#include "core/results/store_rows_added.h"

namespace bvlc {

namespace {

// The window reads another list's store briefly; a store held longer keeps its old figures.
constexpr std::chrono::milliseconds ReadWait{200};

} // namespace

WatchedLists::WatchedLists(std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_figures(1) {
    setObjectName(QStringLiteral("watchedLists"));
}

ListCatalogueLoad WatchedLists::load() {
    ListCatalogueLoad load = loadListCatalogue(m_dataFolder);
    if (!load.detail.empty())
        logWarning(load.detail);
    m_catalogue = load.catalogue;
    m_figures.assign(count(), {});
    for (std::size_t i = 0; i < count(); ++i)
        reread(i);
    if (load.outcome == ListCatalogueOutcome::Damaged)
        save();
    emit changed();
    return load;
}

std::filesystem::path WatchedLists::storePath(std::size_t index) const {
    return listStorePath(m_dataFolder, at(index));
}

ListCatalogue::Adding WatchedLists::add(std::string_view name) {
    ListCatalogue::Adding adding = m_catalogue.addList(name);
    if (adding.index) {
        m_figures.emplace_back();
        save();
    }
    return adding;
}

ListNameProblem WatchedLists::rename(std::size_t index, std::string_view name) {
    const ListNameProblem problem = m_catalogue.renameList(index, name);
    if (problem == ListNameProblem::None)
        save();
    return problem;
}

bool WatchedLists::remove(std::size_t index) {
    const std::optional<WatchedList> removed = m_catalogue.removeList(index);
    if (!removed)
        return false;
    m_figures.erase(m_figures.begin() + static_cast<std::ptrdiff_t>(index));
    save();
    if (const std::string problem = deleteListStore(m_dataFolder, *removed); !problem.empty())
        logWarning("The store of the deleted list could not be removed: " + problem);
    return true;
}

void WatchedLists::setSchedule(std::size_t index, ListSchedule schedule) {
    if (index >= count() || at(index).schedule == schedule)
        return;
    m_catalogue.setSchedule(index, schedule);
    save();
}

void WatchedLists::show(std::size_t index) {
    if (index >= count() || index == shown())
        return;
    m_catalogue.show(index);
    save();
}

void WatchedLists::setRows(std::size_t index, const std::vector<LinkItem>& rows) {
    if (index >= count())
        return;
    Figures figures{countSummary(rows), listDueAt(rows, at(index).schedule)};
    if (figures.summary == m_figures[index].summary && figures.dueAt == m_figures[index].dueAt)
        return;
    m_figures[index] = figures;
    emit changed();
}

void WatchedLists::setSummary(std::size_t index, const SummaryCounts& summary) {
    if (index >= count() || m_figures[index].summary == summary)
        return;
    m_figures[index].summary = summary;
    emit changed();
}

void WatchedLists::reread(std::size_t index) {
    if (!isKept() || index >= count())
        return;
    const ResultsStore::Reading reading = readStoreRows(storePath(index), ReadWait);
    if (!reading.step.ok()) {
        logWarning("The list '" + at(index).name + "' could not be read: " + reading.step.detail);
        return;
    }
    std::vector<LinkItem> rows;
    rows.reserve(reading.rows.size());
    for (const StoredRow& row : reading.rows)
        rows.push_back(row.item);
    setRows(index, rows);
}

void WatchedLists::save() {
    if (isKept()) {
        const FileWriteResult written = saveListCatalogue(m_dataFolder, m_catalogue);
        if (!written.ok())
            logWarning("The lists could not be saved: " + written.error);
    }
    emit changed();
}

} // namespace bvlc
