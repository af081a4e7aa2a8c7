/*
 * Shows the licence text in a modal dialog and turns the answer into a language or nothing. The
 * selected item of the language list is the only language state: chosenLanguage() reads it, and
 * onLanguageChosen() derives all visible texts from it. The constructor, the list's change signal
 * and setChosenLanguage() all lead to onLanguageChosen(), so the caption, buttons and agreement
 * change together.
 */
#include "gui/ui/license_form.h"

#include "gui/ui/language_tables.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace bvlc {

namespace {

// A resource that cannot be opened gives an empty string, so the agreement pane stays blank and no
// error is raised. The bytes are read as UTF-8.
QString readDocument(QStringView resource) {
    QFile file(resource.toString());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QPushButton* makeButton(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QIcon(icon), QString(), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

LicenceDialog::LicenceDialog(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_agreementText(new QTextBrowser(this)), m_languageLabel(new QLabel(this)),
      m_languageBox(new QComboBox(this)), m_acceptButton(makeButton(QStringLiteral(":/dialogs/accept.svg"),
                                                                    QStringLiteral("acceptButton"), this)),
      m_declineButton(
          makeButton(QStringLiteral(":/dialogs/decline.svg"), QStringLiteral("declineButton"), this)) {
    setObjectName(QStringLiteral("LicenceDialog"));
    m_agreementText->setObjectName(QStringLiteral("agreementText"));
    m_languageLabel->setObjectName(QStringLiteral("languageLabel"));
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    setModal(true);
    setSizeGripEnabled(true);
    m_agreementText->setReadOnly(true);
    // A clicked link must not load its target in place of the agreement.
    m_agreementText->setOpenLinks(false);
    m_agreementText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_languageBox->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    // Scales a copy of the label's own font, so family and weight stay: 10 pt becomes 8.5 pt.
    m_languageLabel->setFont([font = m_languageLabel->font()]() mutable {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        return font;
    }());

    auto* bottom = new QGridLayout;
    bottom->addWidget(m_languageLabel, 0, 0);
    bottom->addWidget(m_languageBox, 1, 0);
    // The empty column 1 takes all spare width, which keeps the list at the left and the buttons
    // at the right.
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(m_acceptButton, 1, 2);
    bottom->addWidget(m_declineButton, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_agreementText, 1);
    layout->addLayout(bottom);
    // The designed size is the smallest; the text gains the room of a larger dialog.
    setMinimumSize(426, 345);
    resize(426, 345);

    connect(m_languageBox, &QComboBox::currentIndexChanged, this, &LicenceDialog::onLanguageChosen);
    connect(m_acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_declineButton, &QPushButton::clicked, this, &QDialog::reject);
    // The items were added before the signal was connected, so the first texts have to be set by
    // hand.
    onLanguageChosen();
}

// Relies on the order of the items added in the constructor. Any index but 0, even -1 for no
// selection, counts as English.
InterfaceLanguage LicenceDialog::chosenLanguage() const {
    return m_languageBox->currentIndex() == 0 ? InterfaceLanguage::German : InterfaceLanguage::English;
}

void LicenceDialog::setChosenLanguage(InterfaceLanguage language) {
    {
        // With the signal blocked the texts are set once, by the call below. That call is also
        // needed when the index does not change, since the list would then send no signal.
        const QSignalBlocker quiet(m_languageBox);
        m_languageBox->setCurrentIndex(isGerman(language) ? 0 : 1);
    }
    onLanguageChosen();
}

void LicenceDialog::onLanguageChosen() {
    const LicenseTexts& texts = licenseTextsFor(chosenLanguage());
    setWindowTitle(texts.caption.toString());
    m_languageLabel->setText(texts.language.toString());
    m_acceptButton->setText(texts.accept.toString());
    m_declineButton->setText(texts.decline.toString());
    m_agreementText->setHtml(readDocument(texts.documentResource));
}

std::optional<InterfaceLanguage> LicenceDialog::ask(InterfaceLanguage preselected, QWidget* parent) {
    LicenceDialog dialog(parent);
    dialog.setChosenLanguage(preselected);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // exec() only hides the dialog on closing, so its list can still be read here.
    return dialog.chosenLanguage();
}

LicenseAgreementDialog licenseFormDialog() {
    return [](InterfaceLanguage preselected) { return LicenceDialog::ask(preselected, nullptr); };
}

} // namespace bvlc
