/*
 * Builds the fixed-size update dialog and turns packed version numbers into text. The constructor
 * creates the widgets through the helpers and leaves version and description blank, so setUpdate
 * has to run before the dialog is shown. The buttons only end the dialog with different result
 * codes; the caller opens the link afterwards.
 */
#include "gui/ui/update_form.h"

#include "gui/ui/svg_image.h"
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QVBoxLayout>

namespace bvlc {

namespace {

QLabel* centredLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPlainTextEdit* descriptionMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    // Long lines keep their layout and are reached with the horizontal scroll bar.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(17);
    memo->setFont(font);
    QPalette colours = memo->palette();
    // Background and text colour are set as a pair: with only one fixed, a dark style could put
    // light text on white.
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    memo->setPalette(colours);
    return memo;
}

SvgImage* webSyncIcon(QWidget* parent) {
    auto* icon = new SvgImage(":/update/web_sync.svg", parent);
    icon->setFixedSize(120, 120);
    icon->setCursor(Qt::PointingHandCursor);
    auto* opacity = new QGraphicsOpacityEffect(icon);
    // Opacity runs from 0 to 1 here, so 180 out of 255 is about 0.71. The icon takes ownership of
    // the effect.
    opacity->setOpacity(180.0 / 255.0);
    icon->setGraphicsEffect(opacity);
    return icon;
}

} // namespace

QString releaseText(std::uint32_t version) {
    // One byte per part, highest first: 0x01020304 gives "1.2.3", and the lowest byte, 4, is
    // dropped. The shift binds tighter than &, so the mask applies to the shifted value; the top
    // byte needs none in a 32-bit number.
    return QStringLiteral("%1.%2.%3").arg(version >> 24).arg(version >> 16 & 0xFF).arg(version >> 8 & 0xFF);
}

UpdateDialog::UpdateDialog(QWidget* parent)
    : QDialog(parent), m_webSyncIcon(webSyncIcon(this)),
      m_headingLabel(centredLabel("Update verfügbar", 32, this)),
      m_versionLabel(centredLabel(QString(), 48, this)), m_descriptionText(descriptionMemo(this)),
      m_okButton(new QPushButton("OK", this)), m_downloadButton(new QPushButton("Download", this)) {
    setWindowTitle("Update");
    m_webSyncIcon->setObjectName(QStringLiteral("webSyncIcon"));
    m_headingLabel->setObjectName(QStringLiteral("headingLabel"));
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_descriptionText->setObjectName(QStringLiteral("descriptionText"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    setFixedSize(749, 530);

    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(m_headingLabel);
    titles->addWidget(m_versionLabel);
    top->addLayout(titles, 1);
    top->addWidget(m_webSyncIcon, 0, Qt::AlignTop | Qt::AlignRight);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_downloadButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_descriptionText, 1);
    layout->addLayout(buttons);

    // Enter means OK, so the download page is opened only by a deliberate choice.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The value differs from Accepted (1) and Rejected (0), so closing the dialog with Escape is
    // not taken for a download.
    connect(m_downloadButton, &QPushButton::clicked, this, [this] { done(DownloadResult); });
}

void UpdateDialog::setUpdate(std::uint32_t version, const QString& text, const QString& link) {
    m_versionLabel->setText(releaseText(version));
    // Set as plain text, so markup in the description is shown literally.
    m_descriptionText->setPlainText(text);
    m_downloadLink = link;
    m_webSyncIcon->setToolTip(link);
}

} // namespace bvlc
