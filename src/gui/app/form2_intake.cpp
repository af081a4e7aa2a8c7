// New links: paste, drop and the one entry they share.
#include "gui/app/form2.h"

#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "gui/app/dropped_file_text.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"
#include "gui/ui/language_tables.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <new>

namespace bvlc {

namespace {

// Keeps only the URLs that name local files. A dragged web address gives an empty list, and
// DropLinks then falls back to the text.
QStringList LocalFiles(const QMimeData& data) {
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// The UTF-8 copy of a huge text may not fit either: that counts as intake running out of memory.
TIntakeCounts AddLinksFromQString(std::vector<TLinkItem>& list, TLinkIndex& index, const QString& text) {
    try {
        // The intake gets only a view of these bytes, so the array must stay alive until the call
        // returns.
        const QByteArray utf8 = text.toUtf8();
        return AddLinksFromText(list, index, std::string_view(utf8.constData(), utf8.size()),
                                ClassifyLinkHost);
    } catch (const std::bad_alloc&) {
        // Zero added links make the caller show its message and leave the grid as it was.
        return TIntakeCounts{0, 0, true};
    }
}

constexpr int kIntakeMessageMs = 10000;

} // namespace

void TForm2::AddLinksFromText(const QString& text) {
    const TIntakeCounts counts = AddLinksFromQString(LinkList, LinkListIndex, text);
    // The message appears even when nothing was added; only the refresh and the new selection
    // depend on the count.
    StatusBar1->showMessage(QString::fromStdString(IntakeCountsText(counts, IsGerman(CurrentLanguage))),
                            kIntakeMessageMs);
    if (counts.Added == 0)
        return;
    // The refresh must come first: the selection step takes the last row from the model's row
    // count.
    RefreshLinkView();
    SelectLastRowAfterIntake();
}

void TForm2::SelectLastRowAfterIntake() {
    SelectRow(GridModel->rowCount() - 1);
    if (GridView1->isEnabled())
        GridView1->setFocus();
}

bool TForm2::IsLinkInList(const QString& link) const {
    return LinkListIndex.Contains(link.toStdString());
}

void TForm2::Paste1Click() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr && data->hasText())
        AddLinksFromText(data->text());
}

bool TForm2::DropLinks(const QMimeData& data) {
    // Local files win over any text in the same drop. Each file is an intake of its own, so the
    // message left standing is that of the last file that gave text. The drop counts as handled
    // even if no file could be read.
    if (const QStringList files = LocalFiles(data); !files.isEmpty()) {
        for (const QString& file : files) {
            if (const auto text = ReadDroppedFileText(file); text.has_value())
                AddLinksFromText(*text);
        }
        return true;
    }
    if (data.hasText()) {
        AddLinksFromText(data.text());
        return true;
    }
    return false;
}

// Any drag is accepted here; whether it holds something usable is decided in dropEvent. The action
// is set to copy so that a source offering a move does not remove its original.
void TForm2::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TForm2::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TForm2::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data != nullptr && DropLinks(*data)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace bvlc
