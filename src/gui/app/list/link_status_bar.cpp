#include "gui/app/list/link_status_bar.h"

#include "gui/app/list/image_lists.h"
#include "gui/app/list/svg_image_list.h"
#include "gui/ui/app_style.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace bvlc {

ConnectivityPanel::ConnectivityPanel(const SvgImageList& icons, QWidget* parent)
    : QWidget(parent), m_icons(icons) {
    setObjectName(QStringLiteral("connectivityPanel"));
    setFixedWidth(32 * 2 / 3);
}

void ConnectivityPanel::setInternet(bool internet) {
    m_internet = internet;
    update();
}

void ConnectivityPanel::setDarkBackground(bool dark) {
    m_darkBackground = dark;
    update();
}

void ConnectivityPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = m_darkBackground ? activeStyleGridColour() : palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    const int side = std::min(width(), height());
    const QRect iconRect((width() - side) / 2, (height() - side) / 2, side, side);
    m_icons.paint(painter, iconRect, m_internet ? status_bar_icon::Web : status_bar_icon::WebOff);
}

bool ConnectivityPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && hintText) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), hintText(), this);
        return true;
    }
    return QWidget::event(event);
}

MakerNoticePanel::MakerNoticePanel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("makerNotice"));
    setAlignment(Qt::AlignCenter);
    setFixedWidth(300 * 2 / 3);
    setCursor(Qt::PointingHandCursor);
}

void MakerNoticePanel::setNotice(const QString& text) {
    setText(text);
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin() + 8;
    setFixedWidth(std::max(300 * 2 / 3, fontMetrics().horizontalAdvance(text) + margins));
}

void MakerNoticePanel::mousePressEvent(QMouseEvent* event) {
    // Only strictly inside the panel: a click on its left border (the edge it shares with the
    // icon panel) opens nothing.
    const qreal x = event->position().x();
    if (event->button() == Qt::LeftButton && x > 0 && x < width())
        emit clicked();
    QLabel::mousePressEvent(event);
}

QSize MessageLabel::minimumSizeHint() const {
    constexpr int NarrowestCut = 240;
    const QSize full = QLabel::minimumSizeHint();
    return {std::min(full.width(), NarrowestCut), full.height()};
}

void MessageLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

LinkStatusBar::LinkStatusBar(const SvgImageList& icons, QWidget* parent)
    : QStatusBar(parent), m_message(new MessageLabel(this)), m_messageTimer(new QTimer(this)),
      m_linkCount(new QLabel(this)), m_progress(new QProgressBar(this)), m_progressText(new QLabel(this)),
      m_summary(new QLabel(this)), m_connectivity(new ConnectivityPanel(icons, this)),
      m_makerNotice(new MakerNoticePanel(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    m_message->setObjectName(QStringLiteral("statusMessage"));
    m_message->hide();
    m_messageTimer->setSingleShot(true);
    connect(m_messageTimer, &QTimer::timeout, this, &LinkStatusBar::clearMessage);
    m_linkCount->setObjectName(QStringLiteral("linkCountLabel"));
    m_progress->setObjectName(QStringLiteral("checkProgress"));
    // The count stands beside the bar: drawn on it, it would sit half on the fill, half off.
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    m_progress->setMaximumHeight(12);
    m_progress->hide();
    m_progressText->setObjectName(QStringLiteral("checkProgressText"));
    m_progressText->hide();
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setContentsMargins(12, 0, 0, 0); // apart from the link count or the progress
    m_summary->hide();
    addWidget(m_message);
    addWidget(m_linkCount);
    addWidget(m_progress);
    addWidget(m_progressText);
    addWidget(m_summary, 1);
    addPermanentWidget(m_connectivity);
    addPermanentWidget(m_makerNotice);
}

void LinkStatusBar::observeLinkList(const QAbstractItemModel& links) {
    m_links = &links;
    connect(&links, &QAbstractItemModel::rowsInserted, this, &LinkStatusBar::showLinkCount);
    connect(&links, &QAbstractItemModel::rowsRemoved, this, &LinkStatusBar::showLinkCount);
    connect(&links, &QAbstractItemModel::modelReset, this, &LinkStatusBar::showLinkCount);
}

void LinkStatusBar::observeShownRows(const QAbstractItemModel& shown) {
    m_shown = &shown;
    connect(&shown, &QAbstractItemModel::rowsInserted, this, &LinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::rowsRemoved, this, &LinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::modelReset, this, &LinkStatusBar::showLinkCount);
    connect(&shown, &QAbstractItemModel::layoutChanged, this, &LinkStatusBar::showLinkCount);
}

void LinkStatusBar::setFiltered(bool filtered) {
    m_filtered = filtered;
    showLinkCount();
}

void LinkStatusBar::setLinkCountText(const QString& text, const QString& shownText) {
    m_linkCountText = text;
    m_shownCountText = shownText;
    showLinkCount();
}

void LinkStatusBar::setLocale(const QLocale& locale) {
    m_locale = locale;
    showLinkCount();
    if (m_progressTotal >= 0)
        showProgress(m_progressDone, m_progressTotal, m_progressWaiting);
}

// Empty until the list first holds a row.
void LinkStatusBar::showLinkCount() {
    if (m_links == nullptr || (m_links->rowCount() == 0 && m_linkCount->text().isEmpty()))
        return;
    const int all = m_links->rowCount();
    if (m_filtered && m_shown != nullptr)
        m_linkCount->setText(m_shownCountText.arg(number(m_shown->rowCount()), number(all)));
    else
        m_linkCount->setText(m_linkCountText.arg(number(all)));
}

void LinkStatusBar::showMessage(const QString& text, int timeoutMs) {
    // One line of a bounded length whatever the text (a rule file's fault may quote megabytes):
    // the whole text, up to a page, is the hint.
    constexpr qsizetype LongestShown = 300;
    constexpr qsizetype LongestHint = 2000;
    QString line = text.left(LongestShown * 4).simplified();
    if (line.size() > LongestShown || text.size() > LongestShown * 4)
        line = line.left(LongestShown - 1) + QChar(0x2026);
    m_message->setText(line);
    m_message->setToolTip(line == text ? QString() : text.left(LongestHint));
    m_message->setVisible(!text.isEmpty());
    m_linkCount->setVisible(text.isEmpty());
    if (timeoutMs > 0 && !text.isEmpty())
        m_messageTimer->start(timeoutMs);
    else
        m_messageTimer->stop();
}

void LinkStatusBar::clearMessage() {
    showMessage(QString());
}

void LinkStatusBar::setProgressWaitingText(const QString& text) {
    m_progressWaitingText = text;
}

void LinkStatusBar::showProgress(int done, int total, int waiting) {
    m_progressDone = done;
    m_progressTotal = total;
    m_progressWaiting = waiting;
    if (total < 0) {
        m_progress->hide();
        m_progressText->hide();
        return;
    }
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(std::min(done, total));
    m_progressText->setText(waiting > 0
                                ? m_progressWaitingText.arg(number(done), number(total), number(waiting))
                                : QStringLiteral("%1 / %2").arg(number(done), number(total)));
    m_progress->show();
    m_progressText->show();
}

void LinkStatusBar::showSummary(const QString& text) {
    m_summary->setText(text);
    m_summary->setVisible(!text.isEmpty());
}

} // namespace bvlc
