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

} // namespace

TLicenseForm::TLicenseForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      RichEdit1(new QTextBrowser(this)), Label1(new QLabel(this)), ComboBox1(new QComboBox(this)),
      Button1(new QPushButton(QIcon(QStringLiteral(":/dialogs/accept.svg")), QString(), this)),
      Button2(new QPushButton(QIcon(QStringLiteral(":/dialogs/decline.svg")), QString(), this)) {
    setObjectName(QStringLiteral("LicenseForm"));
    setModal(true);
    RichEdit1->setReadOnly(true);
    RichEdit1->setOpenLinks(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ComboBox1->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    Label1->setFont([font = Label1->font()]() mutable {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        return font;
    }());

    auto* bottom = new QGridLayout;
    bottom->addWidget(Label1, 0, 0);
    bottom->addWidget(ComboBox1, 1, 0);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(Button1, 1, 2);
    bottom->addWidget(Button2, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(bottom);
    setFixedSize(426, 345);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TLicenseForm::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    ComboBox1Change();
}

void TLicenseForm::ComboBox1Change() {
    const LicenseTexts& texts = LicenseTextsForItem(ComboBox1->currentIndex());
    setWindowTitle(texts.caption.toString());
    Label1->setText(texts.language.toString());
    Button1->setText(texts.accept.toString());
    Button2->setText(texts.decline.toString());
    RichEdit1->setHtml(ReadDocument(texts.documentResource));
}

bool TLicenseForm::Ask(int& language, QWidget* parent) {
    TLicenseForm form(parent);
    {
        const QSignalBlocker quiet(form.ComboBox1);
        form.ComboBox1->setCurrentIndex(IsGerman(language) ? 0 : 1);
    }
    form.ComboBox1Change();
    if (form.exec() != QDialog::Accepted)
        return false;
    language = form.ComboBox1->currentIndex() == 0 ? LanguageGerman : LanguageEnglish;
    return true;
}

TLicenseAgreementDialog LicenseFormDialog() {
    return [](std::int32_t& language) { return TLicenseForm::Ask(language, nullptr); };
}

} // namespace bvlc
