#include "gui/app/window/manual_page.h"

#include "gui/ui/language_tables.h"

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

void showManualPage(QWidget& window, const QString& caption, InterfaceLanguage language) {
    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("manualDialog"));
    dialog.setWindowTitle(caption);
    auto* page = new QTextBrowser(&dialog);
    page->setObjectName(QStringLiteral("manualPage"));
    page->setOpenExternalLinks(true);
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
