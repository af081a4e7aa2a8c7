#pragma once

#include "core/check/link_history.h"
#include "core/results/list_catalogue.h"
#include "core/results/list_catalogue_file.h"
#include "core/results/summary_counts.h"

#include <QObject>

#include <filesystem>
#include <optional>
#include <vector>

namespace bvlc {

// The window's named lists in the data folder: the catalogue, kept in the lists file after each
// change, with each list's summary and when its schedule next wants it. The shown list's figures
// come from the window's list; the others' from their stores, read when they change.
class WatchedLists final : public QObject {
    Q_OBJECT
public:
    explicit WatchedLists(std::filesystem::path dataFolder, QObject* parent = nullptr);

    // Reads the lists file and every list's store; what the lists file was like, for the log.
    ListCatalogueLoad load();
    const ListCatalogue& catalogue() const { return m_catalogue; }
    std::size_t count() const { return m_catalogue.lists().size(); }
    const WatchedList& at(std::size_t index) const { return m_catalogue.lists().at(index); }
    std::size_t shown() const { return m_catalogue.shown(); }
    std::filesystem::path storePath(std::size_t index) const;
    // Kept: the data folder is known.
    bool isKept() const { return !m_dataFolder.empty(); }

    ListCatalogue::Adding add(std::string_view name);
    ListNameProblem rename(std::size_t index, std::string_view name);
    // Takes the list out and deletes its store; false for the last list.
    bool remove(std::size_t index);
    void setSchedule(std::size_t index, ListSchedule schedule);
    void show(std::size_t index);

    const SummaryCounts& summaryOf(std::size_t index) const { return m_figures.at(index).summary; }
    std::optional<StoreTime> dueAt(std::size_t index) const { return m_figures.at(index).dueAt; }
    // The shown list's summary, as the window's list counts it.
    void setSummary(std::size_t index, const SummaryCounts& summary);
    // The list's rows as they are now (the shown list's from the window).
    void setRows(std::size_t index, const std::vector<LinkItem>& rows);
    // Reads the list's store again (after rows went there, or a check of it ended).
    void reread(std::size_t index);

signals:
    // Names, schedules, the shown list or a summary changed.
    void changed();

private:
    struct Figures {
        SummaryCounts summary;
        std::optional<StoreTime> dueAt;
    };
    void save();

    std::filesystem::path m_dataFolder;
    ListCatalogue m_catalogue;
    std::vector<Figures> m_figures; // one a list, in the catalogue's order
};

} // namespace bvlc
