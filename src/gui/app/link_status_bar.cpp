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
      connectivity_(new TConnectivityPanel(icons, this)), makerNotice_(new TMakerNoticePanel(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    linkCount_->setObjectName(QStringLiteral("linkCountLabel"));
    progress_->setObjectName(QStringLiteral("checkProgress"));
    progress_->setTextVisible(true);
    progress_->setMaximumWidth(160);
    progress_->setMaximumHeight(14);
    progress_->hide();
    addWidget(linkCount_, 1);
    addWidget(progress_);
    addPermanentWidget(connectivity_);
    addPermanentWidget(makerNotice_);
}

void TLinkStatusBar::ObserveLinkList(const QAbstractItemModel& links) {
    const auto showCount = [this, &links] {
        linkCount_->setText(QStringLiteral("   %1 links").arg(links.rowCount()));
    };
    connect(&links, &QAbstractItemModel::rowsInserted, this, showCount);
    connect(&links, &QAbstractItemModel::rowsRemoved, this, showCount);
    connect(&links, &QAbstractItemModel::modelReset, this, showCount);
}

void TLinkStatusBar::ShowProgress(int done, int total) {
    if (total < 0) {
        progress_->hide();
        return;
    }
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(std::min(done, total));
    progress_->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
    progress_->show();
}

} // namespace bvlc
