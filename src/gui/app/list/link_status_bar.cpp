#include "gui/app/list/link_status_bar.h"

#include "gui/app/list/image_lists.h"
#include "gui/app/list/svg_image_list.h"
#include "gui/ui/app_style.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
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

void MakerNoticePanel::setNotice(const QString& text, const QString& shortText) {
    m_wholeText = text;
    m_shortText = shortText;
    showShort(false);
}

int MakerNoticePanel::widthFor(const QString& text) const {
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin() + 8;
    const int designed = text == m_wholeText ? 300 * 2 / 3 : 0;
    return std::max(designed, fontMetrics().horizontalAdvance(text) + margins);
}

void MakerNoticePanel::showShort(bool shortened) {
    const QString& text = shortened && !m_shortText.isEmpty() ? m_shortText : m_wholeText;
    if (this->text() == text && width() == widthFor(text))
        return;
    setText(text);
    setFixedWidth(widthFor(text));
}

void MakerNoticePanel::mousePressEvent(QMouseEvent* event) {
    // Only strictly inside the panel: a click on its left border (the edge it shares with the
    // icon panel) opens nothing.
    const qreal x = event->position().x();
    if (event->button() == Qt::LeftButton && x > 0 && x < width())
        emit clicked();
    QLabel::mousePressEvent(event);
}

void ElidedLabel::showText(const QString& text, const QString& wholeText) {
    m_wholeText = wholeText;
    setText(text);
    updateHint();
}

int ElidedLabel::wholeWidth() const {
    return sizeHint().width();
}

bool ElidedLabel::isCut() const {
    return wholeWidth() > width();
}

// The layout may make it as narrow as it must: the text is cut, never the window widened.
QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
    painter.drawText(area, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateHint();
}

void ElidedLabel::updateHint() {
    if (!m_wholeText.isEmpty())
        setToolTip(m_wholeText);
    else
        setToolTip(isCut() ? text() : QString());
}

namespace {
// A message is cut to no fewer characters than these before the other fields give way.
constexpr int NarrowestMessageCharacters = 12;
constexpr int FieldGap = 6;
} // namespace

LinkStatusBar::LinkStatusBar(const SvgImageList& icons, QWidget* parent)
    : QStatusBar(parent), m_message(new ElidedLabel(this)), m_messageTimer(new QTimer(this)),
      m_linkCount(new QLabel(this)), m_progress(new QProgressBar(this)), m_progressText(new QLabel(this)),
      m_summary(new ElidedLabel(this)), m_connectivity(new ConnectivityPanel(icons, this)),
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
    // One row of fields whose gaps are ours, so that the texts' room is known to the pixel.
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("statusFields"));
    m_fieldsLayout = new QHBoxLayout(m_fields);
    m_fieldsLayout->setContentsMargins(0, 0, 0, 0);
    m_fieldsLayout->setSpacing(FieldGap);
    for (QWidget* field : {static_cast<QWidget*>(m_message), static_cast<QWidget*>(m_linkCount),
                           static_cast<QWidget*>(m_progress), static_cast<QWidget*>(m_progressText),
                           static_cast<QWidget*>(m_summary)})
        m_fieldsLayout->addWidget(field);
    m_fieldsLayout->addStretch(1);
    m_fieldsLayout->addWidget(m_connectivity);
    m_fieldsLayout->addWidget(m_makerNotice);
    addWidget(m_fields, 1);
    m_fields->installEventFilter(this);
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
    arrangeFields();
}

void LinkStatusBar::showMessage(const QString& text, int timeoutMs) {
    // One line of a bounded length whatever the text (a rule file's fault may quote megabytes):
    // the whole text, up to a page, is the hint.
    constexpr qsizetype LongestShown = 300;
    constexpr qsizetype LongestHint = 2000;
    QString line = text.left(LongestShown * 4).simplified();
    if (line.size() > LongestShown || text.size() > LongestShown * 4)
        line = line.left(LongestShown - 1) + QChar(0x2026);
    m_message->showText(line, line == text ? QString() : text.left(LongestHint));
    m_message->setVisible(!text.isEmpty());
    m_linkCount->setVisible(text.isEmpty());
    arrangeFields();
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
    arrangeFields();
}

void LinkStatusBar::showSummary(const QString& text) {
    m_summary->showText(text);
    m_summary->setVisible(!text.isEmpty());
    arrangeFields();
}

void LinkStatusBar::setMakerNotice(const QString& text, const QString& shortText) {
    m_makerNotice->setNotice(text, shortText);
    arrangeFields();
}

void LinkStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    arrangeFields();
}

bool LinkStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fields && event->type() == QEvent::Resize)
        arrangeFields();
    return QStatusBar::eventFilter(watched, event);
}

void LinkStatusBar::arrangeFields() {
    if (m_fields == nullptr || m_arranging)
        return;
    m_arranging = true;
    // Every gap between two shown fields, the stretch's included, is FieldGap.
    int fixed = m_connectivity->width() + FieldGap;
    int shownTexts = 0;
    for (const QWidget* field :
         {static_cast<const QWidget*>(m_linkCount), static_cast<const QWidget*>(m_progress),
          static_cast<const QWidget*>(m_progressText)}) {
        if (!field->isHidden())
            fixed += field->sizeHint().width() + FieldGap;
    }
    const bool message = !m_message->isHidden();
    const bool summary = !m_summary->isHidden();
    shownTexts += message ? 1 : 0;
    shownTexts += summary ? 1 : 0;
    fixed += shownTexts * FieldGap;
    const int messageWanted = message ? m_message->wholeWidth() : 0;
    const int messageLeast =
        std::min(messageWanted, m_message->fontMetrics().averageCharWidth() * NarrowestMessageCharacters);
    const int summaryWanted = summary ? m_summary->wholeWidth() : 0;
    // The notice as it is, shortened, or gone: the first that leaves the texts their room.
    const int available = m_fields->width();
    const int noticeWidths[] = {m_makerNotice->wholeWidth() + FieldGap,
                                m_makerNotice->shortWidth() + FieldGap, 0};
    int form = 0;
    while (form < 2 && available - fixed - noticeWidths[form] < summaryWanted + messageLeast)
        ++form;
    m_makerNotice->showShort(form == 1);
    m_makerNotice->setVisible(form < 2);
    const int room = std::max(0, available - fixed - noticeWidths[form]);
    const int summaryWidth = std::min(summaryWanted, std::max(0, room - messageLeast));
    m_summary->setMaximumWidth(std::max(summaryWidth, 0));
    m_message->setMaximumWidth(std::max(0, room - summaryWidth));
    m_arranging = false;
}

} // namespace bvlc
