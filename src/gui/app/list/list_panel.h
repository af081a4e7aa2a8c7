#pragma once

#include <QDockWidget>
#include <QStringList>

class QListWidget;

namespace bvlc {

class ListChooser;

// The side panel beside the grid: one line a list, its name above its summary, the shown list
// current. Choosing another line asks for that list; the window decides whether it may change.
// Rows dragged from the grid onto another line are asked to go there.
class ListPanel final : public QDockWidget {
    Q_OBJECT
public:
    explicit ListPanel(QWidget* parent = nullptr);

    // One entry a list: its name and its summary line.
    struct Entry {
        QString name;
        QString summary;
    };
    void showLists(const std::vector<Entry>& lists, int current);
    int currentList() const;
    QListWidget& chooser() const;

signals:
    void listChosen(int index);
    void menuRequested(const QPoint& globalPosition);
    // The rows of `links` were dropped on the list at `index`: to be moved there, or copied.
    void rowsDropped(int index, const QStringList& links, bool copy);

private:
    ListChooser* m_chooser;
    bool m_filling = false;
};

} // namespace bvlc
