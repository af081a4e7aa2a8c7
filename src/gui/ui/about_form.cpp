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

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont withPixelSize(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Web labels of the dialog: 17 pixels at 144 dpi, bold while the mouse is over them.
WebLabel* creditLink(std::string_view text, std::string_view url, QWidget* parent) {
    auto* label = new WebLabel(fromView(text), fromView(url), parent);
    const QFont normal = withPixelSize(label->font(), 12);
    label->setNormalFont(normal);
    label->setHoverFont(withPixelSize(normal, 12, true));
    return label;
}

QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QGroupBox* creditGroup(const Credit& credit, QWidget* parent) {
    auto* group = new QGroupBox(fromView(credit.name), parent);
    auto* form = new QFormLayout(group);
    form->addRow(named(new QLabel(group), "licenceLabel"),
                 creditLink(credit.licenseName, credit.licenseUrl, group));
    form->addRow(named(new QLabel(group), "sourceCodeLabel"),
                 creditLink(shownSourceAddress(credit), credit.sourceUrl, group));
    return group;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_versionLabel(new QLabel(QStringLiteral("1.0.0"), this)), m_hosterRulesLabel(new QLabel(this)),
      m_okButton(new QPushButton(QStringLiteral("OK"), this)),
      m_makerHostLabel(new WebLabel(fromView(MakerHost), QString(), this)),
      m_globeIcon(new SvgImage(QStringLiteral(":/dialogs/globe.svg"), this)) {
    setObjectName(QStringLiteral("About"));
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_hosterRulesLabel->setObjectName(QStringLiteral("hosterRulesLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_globeIcon->setObjectName(QStringLiteral("globeIcon"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildUpperArea(), 1);
    layout->addWidget(buildBottomPanel());
    // Resizable; it opens tall enough for the credits to be read without scrolling at once, and
    // never smaller than its designed size.
    setMinimumSize(457, 271);
    resize(520, 480);
    setSizeGripEnabled(true);
    applyLanguage(InterfaceLanguage::English);
}

QWidget* AboutDialog::buildUpperArea() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* productName = new QLabel(QStringLiteral("Brantevo Link Checker"), content);
    productName->setFont(withPixelSize(productName->font(), 18, true));
    productName->setAlignment(Qt::AlignCenter);
    auto* logo = new SvgImage(QStringLiteral(":/dialogs/logo.svg"), content);
    logo->setFixedSize(75, 78);
    m_versionLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(productName);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addWidget(m_versionLabel);
    m_hosterRulesLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_hosterRulesLabel);
    column->addSpacing(24);
    column->addWidget(buildCredits());

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* AboutDialog::buildCredits() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* heading = named(new QLabel(panel), "creditsHeading");
    heading->setFont(withPixelSize(heading->font(), 14, true));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    for (const Credit& credit : openSourceCredits())
        column->addWidget(creditGroup(credit, panel));
    return panel;
}

QWidget* AboutDialog::buildBottomPanel() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_okButton->setDefault(true);
    m_globeIcon->setFixedSize(27, 27);
    m_globeIcon->setToolTip(fromView(MakerHost));
    m_globeIcon->setCursor(Qt::PointingHandCursor);
    m_makerHostLabel->setObjectName(QStringLiteral("MakerHostLabel"));
    // A 27-pixel spacer on the left balances the globe so the button sits in the middle.
    row->addSpacing(27 + m_makerHostLabel->sizeHint().width());
    row->addStretch();
    row->addWidget(m_okButton);
    row->addStretch();
    row->addWidget(m_makerHostLabel);
    row->addWidget(m_globeIcon);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_makerHostLabel, &WebLabel::clicked, this, &AboutDialog::openMakerPage);
    connect(m_globeIcon, &SvgImage::clicked, this, &AboutDialog::openMakerPage);
    return panel;
}

void AboutDialog::applyLanguage(InterfaceLanguage language) {
    const AboutTexts& texts = aboutTextsFor(language);
    setWindowTitle(texts.caption.toString());
    m_makerLink = fromView(texts.makerLink);
    const WindowWordTexts& words = windowWordTextsFor(language);
    const auto setAll = [this](const char* name, QStringView text) {
        for (QLabel* label : findChildren<QLabel*>(QString::fromLatin1(name)))
            label->setText(text.toString());
    };
    setAll("creditsHeading", words.credits);
    setAll("licenceLabel", words.licence);
    setAll("sourceCodeLabel", words.sourceCode);
}

void AboutDialog::setVersion(const QString& version) {
    m_versionLabel->setText(version);
}

void AboutDialog::setHosterRules(const QString& text) {
    m_hosterRulesLabel->setText(text);
}

void AboutDialog::openMakerPage() {
    openWebUrl(m_makerLink);
}

void runAboutDialog(QWidget* parent, InterfaceLanguage language, const QString& hosterRules) {
    AboutDialog about(parent);
    about.applyLanguage(language);
    const AppVersion version = getExeFileVersion();
    about.setVersion(
        QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.release()));
    about.setHosterRules(hosterRules);
    about.exec();
}

} // namespace bvlc
