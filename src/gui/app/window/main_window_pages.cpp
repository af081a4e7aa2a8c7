// File → Add links from a page…: the dialog, the fetch off the window's thread, and its links.
#include "gui/app/window/main_window.h"

#include "core/intake/folder_expansion.h"
#include "core/intake/host_classifier.h"
#include "core/intake/page_grab.h"
#include "core/intake/web_link_scanner.h"
#include "core/log/log.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/ui/network_proxy.h"
#include "gui/ui/page_grab_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace bvlc {

void MainWindow::createPageActions() {
    m_addFromPageAction = makeAction("addFromPageAction", -1, &MainWindow::askForPage);
    m_addFromPageAction->setProperty("workplace", true);
    m_pageIntake = new PageIntake(
        [this](const std::string& url, const FetchedPage& page, const std::optional<FolderListing>& folder) {
            if (folder)
                takeFolderListing(url, *folder);
            else
                takeFetchedPage(url, page);
        },
        this);
}

void MainWindow::applyPageLanguage() {
    const PageGrabTexts& texts = pageGrabTextsFor(m_language);
    m_addFromPageAction->setText(texts.action.toString());
    if (m_pageDialog == nullptr)
        return;
    m_pageDialog->setWindowTitle(texts.caption.toString());
    m_pageDialog->findChild<QLabel*>(QStringLiteral("pageLabel"))->setText(texts.label.toString());
    m_pageDialog->findChild<QCheckBox*>(QStringLiteral("pageEveryLink"))->setText(texts.everyLink.toString());
}

// The dialog stays, so a second page is asked for with the choices of the first.
void MainWindow::askForPage() {
    if (m_pageDialog == nullptr) {
        m_pageDialog = new QDialog(this);
        m_pageDialog->setObjectName(QStringLiteral("addFromPageDialog"));
        auto* layout = new QVBoxLayout(m_pageDialog);
        auto* label = new QLabel(m_pageDialog);
        label->setObjectName(QStringLiteral("pageLabel"));
        auto* address = new QLineEdit(m_pageDialog);
        address->setObjectName(QStringLiteral("pageAddress"));
        address->setMinimumWidth(280); // a long address stays readable
        label->setBuddy(address);
        auto* everyLink = new QCheckBox(m_pageDialog);
        everyLink->setObjectName(QStringLiteral("pageEveryLink"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_pageDialog);
        for (QWidget* widget : std::initializer_list<QWidget*>{label, address, everyLink, buttons})
            layout->addWidget(widget);
        connect(buttons, &QDialogButtonBox::accepted, m_pageDialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, m_pageDialog, &QDialog::reject);
        connect(m_pageDialog, &QDialog::accepted, this, [this, address, everyLink] {
            addLinksFromPage(address->text().trimmed(), everyLink->isChecked());
        });
        applyPageLanguage();
    }
    if (!m_offeredPage.isEmpty())
        m_pageDialog->findChild<QLineEdit*>(QStringLiteral("pageAddress"))
            ->setText(std::exchange(m_offeredPage, {}));
    m_pageDialog->open();
}

// A folder link in the page command gives the folder's files, each with its name and size.
void MainWindow::takeFolderListing(const std::string& url, const FolderListing& listing) {
    m_addFromPageAction->setEnabled(true);
    const PageGrabTexts& texts = pageGrabTextsFor(m_language);
    if (listing.failure) {
        logInfo("Folder not listed: " + url + ": " + *listing.failure);
        m_statusBar->showMessage(texts.notListed.toString().arg(QString::fromStdString(*listing.failure)));
        emit pageRead();
        return;
    }
    const IntakeCounts counts =
        takeArrivingLinks([this, &url, &listing] { return m_links->addFolderFiles(url, listing); });
    logInfo("Folder listed: " + url + ", links added: " + std::to_string(counts.added));
    showIntakeCounts(counts, {}, texts.fromFolder.toString());
    if (counts.added > 0)
        selectRow(m_links->rowCount() - 1);
    emit pageRead();
}

QStringList MainWindow::pageOfferFor(const QString& text) {
    m_offeredPage.clear();
    const std::string utf8 = text.toStdString();
    const std::optional<FoundLink> first = findWebLink(utf8);
    if (!first || findWebLink(utf8, first->resumeAt) || classifyLinkHost(first->link).supported)
        return {};
    m_offeredPage = QString::fromStdString(first->link);
    return {pageGrabTextsFor(m_language).offer.toString()};
}

bool MainWindow::addLinksFromPage(const QString& url, bool everyLink) {
    PageFetchOptions options;
    options.request.timeout = checkOptionsFromSettings().timeout;
    options.request.proxy = windowProxy().proxy;
    if (!m_pageIntake->fetch(url.toStdString(), options))
        return false;
    m_pageEveryLink = everyLink;
    m_addFromPageAction->setEnabled(false);
    m_statusBar->showMessage(pageGrabTextsFor(m_language).reading.toString().arg(url));
    return true;
}

void MainWindow::takeFetchedPage(const std::string& url, const FetchedPage& page) {
    m_addFromPageAction->setEnabled(true);
    const PageGrabTexts& texts = pageGrabTextsFor(m_language);
    const PageGrab grab = pageGrabOf(url, page, classifyLinkHost, m_pageEveryLink);
    if (grab.failure) {
        logInfo("Page not read: " + url + ": " + *grab.failure);
        m_statusBar->showMessage(texts.notRead.toString().arg(QString::fromStdString(*grab.failure)));
        emit pageRead();
        return;
    }
    const IntakeCounts counts = takeArrivingLinks([this, &grab] { return m_links->addPageLinks(grab); });
    logInfo("Page read: " + url + ", links added: " + std::to_string(counts.added));
    QStringList notes;
    if (grab.leftOut > 0)
        notes << texts.leftOut.toString().arg(grab.leftOut);
    showIntakeCounts(counts, notes, texts.fromPage.toString());
    if (counts.added > 0)
        selectRow(m_links->rowCount() - 1);
    emit pageRead();
}

} // namespace bvlc
