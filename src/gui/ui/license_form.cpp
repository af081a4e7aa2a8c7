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

QString ReadDocument(QStringView resource) {
    QFile file(resource.toString());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QPushButton* MakeButton(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QIcon(icon), QString(), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

LicenceDialog::LicenceDialog(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      agreementText_(new QTextBrowser(this)), languageLabel_(new QLabel(this)),
      languageBox_(new QComboBox(this)),
      acceptButton_(MakeButton(QStringLiteral(":/dialogs/accept.svg"), QStringLiteral("acceptButton"), this)),
      declineButton_(
          MakeButton(QStringLiteral(":/dialogs/decline.svg"), QStringLiteral("declineButton"), this)) {
    setObjectName(QStringLiteral("LicenceDialog"));
    agreementText_->setObjectName(QStringLiteral("agreementText"));
    languageLabel_->setObjectName(QStringLiteral("languageLabel"));
    languageBox_->setObjectName(QStringLiteral("languageBox"));
    setModal(true);
    setSizeGripEnabled(true);
    agreementText_->setReadOnly(true);
    agreementText_->setOpenLinks(false);
    agreementText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    languageBox_->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    languageLabel_->setFont([font = languageLabel_->font()]() mutable {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        return font;
    }());

    auto* bottom = new QGridLayout;
    bottom->addWidget(languageLabel_, 0, 0);
    bottom->addWidget(languageBox_, 1, 0);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(acceptButton_, 1, 2);
    bottom->addWidget(declineButton_, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(agreementText_, 1);
    layout->addLayout(bottom);
    // The designed size is the smallest; the text gains the room of a larger dialog.
    setMinimumSize(426, 345);
    resize(426, 345);

    connect(languageBox_, &QComboBox::currentIndexChanged, this, &LicenceDialog::onLanguageChosen);
    connect(acceptButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(declineButton_, &QPushButton::clicked, this, &QDialog::reject);
    onLanguageChosen();
}

TInterfaceLanguage LicenceDialog::chosenLanguage() const {
    return languageBox_->currentIndex() == 0 ? TInterfaceLanguage::German : TInterfaceLanguage::English;
}

void LicenceDialog::setChosenLanguage(TInterfaceLanguage language) {
    {
        const QSignalBlocker quiet(languageBox_);
        languageBox_->setCurrentIndex(IsGerman(language) ? 0 : 1);
    }
    onLanguageChosen();
}

void LicenceDialog::onLanguageChosen() {
    const LicenseTexts& texts = LicenseTextsFor(chosenLanguage());
    setWindowTitle(texts.caption.toString());
    languageLabel_->setText(texts.language.toString());
    acceptButton_->setText(texts.accept.toString());
    declineButton_->setText(texts.decline.toString());
    agreementText_->setHtml(ReadDocument(texts.documentResource));
}

std::optional<TInterfaceLanguage> LicenceDialog::Ask(TInterfaceLanguage preselected, QWidget* parent) {
    LicenceDialog dialog(parent);
    dialog.setChosenLanguage(preselected);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenLanguage();
}

TLicenseAgreementDialog LicenseFormDialog() {
    return [](TInterfaceLanguage preselected) { return LicenceDialog::Ask(preselected, nullptr); };
}

} // namespace bvlc
