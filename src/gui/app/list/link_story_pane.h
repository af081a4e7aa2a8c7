#pragma once

#include "core/check/link_item.h"
#include "core/results/link_story.h"
#include "core/settings/interface_language.h"

#include <QDockWidget>
#include <QTimeZone>

#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;

namespace bvlc {

class CheckStrip;
class ResultsStore;

// The pane under the grid that tells the current row's story: where its verdict stands and since
// when, the strip of its last checks, and each change of verdict with its evidence. The checks
// come from the list's results store, read when the row or its result changes; the row's own last
// check joins them until the store has it.
class LinkStoryPane final : public QDockWidget {
    Q_OBJECT
public:
    explicit LinkStoryPane(QWidget* parent = nullptr);
    ~LinkStoryPane() override;

    void setLanguage(InterfaceLanguage language);
    // Where "now" comes from, and the zone moments are shown in (the computer's own by default).
    void setClock(std::function<StoreTime()> clock) { m_clock = std::move(clock); }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }

    // Tells `row`'s story, its checks read from `store` (none: the row's last check alone).
    void showRow(const LinkItem& row, const std::filesystem::path& store);
    // No row is chosen.
    void showNoRow();
    // Another list is shown: its store is opened afresh, even where a new file took an old name.
    void forgetStore();

    const LinkStory& story() const { return m_story; }

    // Room for the story, the strip and a few changes, whatever the row shown needs now.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tell();
    std::vector<StoredCheck> storedChecks(const std::string& link, const std::filesystem::path& store);

    InterfaceLanguage m_language = InterfaceLanguage::English;
    std::function<StoreTime()> m_clock;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::unique_ptr<ResultsStore> m_store; // a reading connection of its own, kept while the file is
    std::filesystem::path m_storeFile;
    bool m_hasRow = false;
    bool m_sized = false; // given its height once; after that the user's drag decides
    LinkItem m_row;
    LinkStory m_story;

    QLabel* m_title;
    QLabel* m_now;
    QLabel* m_storyCaption;
    QLabel* m_summary;
    QLabel* m_details;
    QLabel* m_marksCaption;
    CheckStrip* m_strip;
    QLabel* m_changesCaption;
    QTreeWidget* m_changes;
    QLabel* m_noChanges;
};

} // namespace bvlc
