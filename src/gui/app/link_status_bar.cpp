#include "gui/app/link_status_bar.h"

#include "gui/app/image_lists.h"
#include "gui/app/svg_image_list.h"
#include "gui/ui/app_style.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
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

void TMakerNoticePanel::SetNotice(const QString& text) {
    setText(text);
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin() + 8;
    setFixedWidth(std::max(300 * 2 / 3, fontMetrics().horizontalAdvance(text) + margins));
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
    : QStatusBar(parent), message_(new QLabel(this)), messageTimer_(new QTimer(this)),
      linkCount_(new QLabel(this)), progress_(new QProgressBar(this)), progressText_(new QLabel(this)),
      summary_(new QLabel(this)), connectivity_(new TConnectivityPanel(icons, this)),
      makerNotice_(new TMakerNoticePanel(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    message_->setObjectName(QStringLiteral("statusMessage"));
    message_->hide();
    messageTimer_->setSingleShot(true);
    connect(messageTimer_, &QTimer::timeout, this, &TLinkStatusBar::clearMessage);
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
    addWidget(message_);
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

void TLinkStatusBar::ObserveShownRows(const QAbstractItemModel& shown) {
    shown_ = &shown;
    connect(&shown, &QAbstractItemModel::rowsInserted, this, &TLinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::rowsRemoved, this, &TLinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::modelReset, this, &TLinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::layoutChanged, this, &TLinkStatusBar::showLinkCount);
}

void TLinkStatusBar::SetFiltered(bool filtered) {
    filtered_ = filtered;
    showLinkCount();
}

void TLinkStatusBar::SetLinkCountText(const QString& text, const QString& shownText) {
    linkCountText_ = text;
    shownCountText_ = shownText;
    showLinkCount();
}

void TLinkStatusBar::SetLocale(const QLocale& locale) {
    locale_ = locale;
    showLinkCount();
    if (progressTotal_ >= 0)
        ShowProgress(progressDone_, progressTotal_, progressWaiting_);
}

// Empty until the list first holds a row.
void TLinkStatusBar::showLinkCount() {
    if (links_ == nullptr || (links_->rowCount() == 0 && linkCount_->text().isEmpty()))
        return;
    const int all = links_->rowCount();
    if (filtered_ && shown_ != nullptr)
        linkCount_->setText(shownCountText_.arg(Number(shown_->rowCount()), Number(all)));
    else
        linkCount_->setText(linkCountText_.arg(Number(all)));
}

void TLinkStatusBar::showMessage(const QString& text, int timeoutMs) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
    linkCount_->setVisible(text.isEmpty());
    if (timeoutMs > 0 && !text.isEmpty())
        messageTimer_->start(timeoutMs);
    else
        messageTimer_->stop();
}

void TLinkStatusBar::clearMessage() {
    showMessage(QString());
}

void TLinkStatusBar::SetProgressWaitingText(const QString& text) {
    progressWaitingText_ = text;
}

void TLinkStatusBar::ShowProgress(int done, int total, int waiting) {
    progressDone_ = done;
    progressTotal_ = total;
    progressWaiting_ = waiting;
    if (total < 0) {
        progress_->hide();
        progressText_->hide();
        return;
    }
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(std::min(done, total));
    progressText_->setText(waiting > 0
                               ? progressWaitingText_.arg(Number(done), Number(total), Number(waiting))
                               : QStringLiteral("%1 / %2").arg(Number(done), Number(total)));
    progress_->show();
    progressText_->show();
}

void TLinkStatusBar::ShowSummary(const QString& text) {
    summary_->setText(text);
    summary_->setVisible(!text.isEmpty());
}

} // namespace bvlc
