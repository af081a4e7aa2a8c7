#include "gui/app/link_status_bar.h"

#include "gui/app/image_lists.h"
#include "gui/app/svg_image_list.h"
#include "gui/ui/app_style.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolTip>

namespace bvlc {

TConnectivityPanel::TConnectivityPanel(const SvgImageList& icons, QWidget* parent)
    : QWidget(parent), icons_(icons) {
    setObjectName(QStringLiteral("connectivityPanel"));
    setFixedWidth(32 * 2 / 3);
}

void TConnectivityPanel::SetInternet(bool internet) {
    internet_ = internet;
    update();
}

void TConnectivityPanel::SetDarkBackground(bool dark) {
    darkBackground_ = dark;
    update();
}

void TConnectivityPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = darkBackground_ ? ActiveStyleGridColour() : palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    const int side = std::min(width(), height());
    const QRect iconRect((width() - side) / 2, (height() - side) / 2, side, side);
    icons_.Paint(painter, iconRect, internet_ ? status_bar_icon::Web : status_bar_icon::WebOff);
}

bool TConnectivityPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && hintText) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), hintText(), this);
        return true;
    }
    return QWidget::event(event);
}

TMakerNoticePanel::TMakerNoticePanel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("makerNotice"));
    setAlignment(Qt::AlignCenter);
    setFixedWidth(300 * 2 / 3);
    setCursor(Qt::PointingHandCursor);
}

void TMakerNoticePanel::mousePressEvent(QMouseEvent* event) {
    // Only strictly inside the panel: a click on its left border (the edge it shares with the
    // icon panel) opens nothing.
    const qreal x = event->position().x();
    if (event->button() == Qt::LeftButton && x > 0 && x < width())
        emit clicked();
    QLabel::mousePressEvent(event);
}

TLinkStatusBar::TLinkStatusBar(const SvgImageList& icons, QWidget* parent)
    : QStatusBar(parent), linkCount_(new QLabel(this)), progress_(new QProgressBar(this)),
      progressText_(new QLabel(this)), summary_(new QLabel(this)),
      connectivity_(new TConnectivityPanel(icons, this)), makerNotice_(new TMakerNoticePanel(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    linkCount_->setObjectName(QStringLiteral("linkCountLabel"));
    progress_->setObjectName(QStringLiteral("checkProgress"));
    // The count stands beside the bar: drawn on it, it would sit half on the fill, half off.
    progress_->setTextVisible(false);
    progress_->setFixedWidth(120);
    progress_->setMaximumHeight(12);
    progress_->hide();
    progressText_->setObjectName(QStringLiteral("checkProgressText"));
    progressText_->hide();
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setContentsMargins(12, 0, 0, 0); // apart from the link count or the progress
    summary_->hide();
    addWidget(linkCount_);
    addWidget(progress_);
    addWidget(progressText_);
    addWidget(summary_, 1);
    addPermanentWidget(connectivity_);
    addPermanentWidget(makerNotice_);
}

void TLinkStatusBar::ObserveLinkList(const QAbstractItemModel& links) {
    links_ = &links;
    connect(&links, &QAbstractItemModel::rowsInserted, this, &TLinkStatusBar::showLinkCount);
    connect(&links, &QAbstractItemModel::rowsRemoved, this, &TLinkStatusBar::showLinkCount);
    connect(&links, &QAbstractItemModel::modelReset, this, &TLinkStatusBar::showLinkCount);
}

void TLinkStatusBar::SetLinkCountText(const QString& text) {
    linkCountText_ = text;
    // Empty until the list first changes.
    if (!linkCount_->text().isEmpty())
        showLinkCount();
}

void TLinkStatusBar::showLinkCount() {
    if (links_ != nullptr)
        linkCount_->setText(linkCountText_.arg(links_->rowCount()));
}

void TLinkStatusBar::SetProgressWaitingText(const QString& text) {
    progressWaitingText_ = text;
}

void TLinkStatusBar::ShowProgress(int done, int total, int waiting) {
    if (total < 0) {
        progress_->hide();
        progressText_->hide();
        return;
    }
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(std::min(done, total));
    progressText_->setText(waiting > 0 ? progressWaitingText_.arg(done).arg(total).arg(waiting)
                                       : QStringLiteral("%1 / %2").arg(done).arg(total));
    progress_->show();
    progressText_->show();
}

void TLinkStatusBar::ShowSummary(const QString& text) {
    summary_->setText(text);
    summary_->setVisible(!text.isEmpty());
}

} // namespace bvlc
