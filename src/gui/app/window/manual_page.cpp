#include "gui/app/window/manual_page.h"

#include "gui/ui/language_tables.h"
#include "gui/ui/url_opener.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace bvlc {

QString manualPagePath(InterfaceLanguage language) {
    return isGerman(language) ? QStringLiteral(":/help/manual.de.html")
                              : QStringLiteral(":/help/manual.en.html");
}

QUrl manualPageUrl(InterfaceLanguage language) {
    const QString name = QFileInfo(manualPagePath(language)).fileName();
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("doc/" BVLC_PACKAGE_NAME "/") + name);
    return installed.isEmpty() ? QUrl(QStringLiteral("qrc") + manualPagePath(language))
                               : QUrl::fromLocalFile(installed);
}

namespace {

// A page found in the data folders may come from anyone who can write there: its links stay
// within the page or go to the browser, never to another program of the desktop (ssh:, smb:, …).
void followManualLink(QTextBrowser& page, const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment())
        page.scrollToAnchor(link.fragment());
    else
        openWebUrl(link.toString());
}

} // namespace

void showManualPage(QWidget& window, const QString& caption, InterfaceLanguage language) {
    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("manualDialog"));
    dialog.setWindowTitle(caption);
    auto* page = new QTextBrowser(&dialog);
    page->setObjectName(QStringLiteral("manualPage"));
    page->setOpenLinks(false);
    QObject::connect(page, &QTextBrowser::anchorClicked, page,
                     [page](const QUrl& link) { followManualLink(*page, link); });
    page->setSource(manualPageUrl(language));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(page);
    layout->addWidget(buttons);
    const int letter = dialog.fontMetrics().averageCharWidth();
    dialog.resize(letter * 90, letter * 80);
    dialog.exec();
}

} // namespace bvlc
