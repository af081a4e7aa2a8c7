#pragma once

#include <QDockWidget>
#include <QStringList>

class QListWidget;

namespace bvlc {

// The side panel beside the grid: one line a list, its name above its summary, the shown list
// current. Choosing another line asks for that list; the window decides whether it may change.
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
    QListWidget& chooser() const { return *m_chooser; }

signals:
    void listChosen(int index);
    void menuRequested(const QPoint& globalPosition);

private:
    QListWidget* m_chooser;
    bool m_filling = false;
};

} // namespace bvlc
