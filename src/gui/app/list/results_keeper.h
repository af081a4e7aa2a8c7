#pragma once

#include "core/results/list_keeper.h"
#include "core/results/results_store_start.h"
#include "core/results/results_writer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace bvlc {

class LinkListModel;

// Keeps the window's list in a results store: each result as it arrives, the whole list shortly
// after an edit. Writing happens on the writer's thread, so a slow disk or a store another
// process holds never stalls the window. A store that was in use at start is tried again every
// few seconds; until it could be read, nothing is written to it. It is the window's list keeper:
// a save writes what is queued and says whether the store has it.
class ResultsKeeper final : public QObject, public ListKeeper {
    Q_OBJECT
public:
    // `busy` tells when the list must not be replaced (a check run holds row numbers).
    ResultsKeeper(LinkListModel& links, std::function<bool()> busy, QObject* parent = nullptr);
    ~ResultsKeeper() override;

    // Opens `file` (migrating `keptList` into a new store) and shows its rows in the list. What
    // start found is returned for the window to tell.
    StoreStart open(const std::filesystem::path& file, const std::filesystem::path& keptList);
    const std::filesystem::path& file() const { return m_file; }
    // Rows are being written (the store was read, or is new).
    bool isKeeping() const { return m_writer != nullptr; }

    // The row's new result goes to the store.
    void keepRow(int row);
    // Everything queued goes to the store now; waits at most `wait`.
    StoreStep flush(std::chrono::milliseconds wait);

    // The store's file.
    std::string place() const override { return m_file.string(); }
    // `rows` (the list this keeper follows) is in the store when the result says so; with no data
    // folder there is nothing to keep and nothing fails.
    ListSaveResult saveList(const std::vector<LinkItem>& rows) override;

signals:
    // Writing failed (once, until it works again); `detail` says why.
    void writeFailed(const QString& detail);
    void writeRecovered();
    // A store that was in use at start has been read after all.
    void storeOpened();

private:
    void startWriting();
    void showRows(std::vector<LinkItem> rows);
    void onListEdited();
    void writeWholeList();
    void retryOpening();

    LinkListModel& m_links;
    std::function<bool()> m_busy;
    std::filesystem::path m_file;
    std::unique_ptr<ResultsWriter> m_writer;
    QTimer m_editTimer;
    QTimer m_retryTimer;
    bool m_replacing = false;
};

} // namespace bvlc
