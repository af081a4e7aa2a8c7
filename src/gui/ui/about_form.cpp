#include "gui/ui/about_form.h"

#include "core/platform/app_version.h"
#include "core/platform/maker_site.h"
#include "gui/ui/credits.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/svg_image.h"
#include "gui/ui/url_opener.h"
#include "gui/ui/web_label.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bvlc {

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont WithPixelSize(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Web labels of the dialog: 17 pixels at 144 dpi, bold while the mouse is over them.
TWebLabel* CreditLink(std::string_view text, std::string_view url, QWidget* parent) {
    auto* label = new TWebLabel(FromView(text), FromView(url), parent);
    const QFont normal = WithPixelSize(label->font(), 12);
    label->setNormalFont(normal);
    label->setHoverFont(WithPixelSize(normal, 12, true));
    return label;
}

QGroupBox* CreditGroup(const Credit& credit, QWidget* parent) {
    auto* group = new QGroupBox(FromView(credit.name), parent);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("License:"), CreditLink(credit.licenseName, credit.licenseUrl, group));
    form->addRow(QStringLiteral("Source code:"),
                 CreditLink(ShownSourceAddress(credit), credit.sourceUrl, group));
    return group;
}

} // namespace

TAbout::TAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      VersionLabel(new QLabel(QStringLiteral("1.0.0"), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)),
      Label2(new TWebLabel(FromView(MakerHost), QString(), this)),
      SVGIconImage2(new TSvgImage(QStringLiteral(":/dialogs/globe.svg"), this)) {
    setObjectName(QStringLiteral("About"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildUpperArea(), 1);
    layout->addWidget(BuildBottomPanel());
    setFixedSize(457, 271);
    ApplyLanguage(LanguageEnglish);
}

QWidget* TAbout::BuildUpperArea() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* productName = new QLabel(QStringLiteral("Brantevo Link Checker"), content);
    productName->setFont(WithPixelSize(productName->font(), 18, true));
    productName->setAlignment(Qt::AlignCenter);
    auto* logo = new TSvgImage(QStringLiteral(":/dialogs/logo.svg"), content);
    logo->setFixedSize(75, 78);
    VersionLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(productName);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addWidget(VersionLabel);
    column->addSpacing(24);
    column->addWidget(BuildCredits());

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* TAbout::BuildCredits() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Credits"), panel);
    heading->setFont(WithPixelSize(heading->font(), 14, true));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    for (const Credit& credit : OpenSourceCredits())
        column->addWidget(CreditGroup(credit, panel));
    return panel;
}

QWidget* TAbout::BuildBottomPanel() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    Button1->setDefault(true);
    SVGIconImage2->setFixedSize(27, 27);
    SVGIconImage2->setToolTip(FromView(MakerHost));
    SVGIconImage2->setCursor(Qt::PointingHandCursor);
    Label2->setObjectName(QStringLiteral("MakerHostLabel"));
    // A 27-pixel spacer on the left balances the globe so the button sits in the middle.
    row->addSpacing(27 + Label2->sizeHint().width());
    row->addStretch();
    row->addWidget(Button1);
    row->addStretch();
    row->addWidget(Label2);
    row->addWidget(SVGIconImage2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Label2, &TWebLabel::clicked, this, &TAbout::SVGIconImage2Click);
    connect(SVGIconImage2, &TSvgImage::clicked, this, &TAbout::SVGIconImage2Click);
    return panel;
}

void TAbout::ApplyLanguage(int language) {
    const AboutTexts& texts = AboutTextsFor(language);
    setWindowTitle(texts.caption.toString());
    WebLink = FromView(texts.makerLink);
}

void TAbout::SetVersion(const QString& version) {
    VersionLabel->setText(version);
}

void TAbout::SVGIconImage2Click() {
    OpenWebUrl(WebLink);
}

void RunAboutDialog(QWidget* parent, int language) {
    TAbout about(parent);
    about.ApplyLanguage(language);
    const AppVersion version = GetExeFileVersion();
    about.SetVersion(
        QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.release()));
    about.exec();
}

} // namespace bvlc
