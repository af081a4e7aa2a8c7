#pragma once

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QHBoxLayout;
class QProgressBar;
class QTimer;

namespace bvlc {

class SvgImageList;

// Panel 1 of the status bar: the connectivity icon, drawn by us.
class ConnectivityPanel final : public QWidget {
    Q_OBJECT
public:
    ConnectivityPanel(const SvgImageList& icons, QWidget* parent);

    void setInternet(bool internet);
    bool internet() const { return m_internet; }
    void setDarkBackground(bool dark);
    // Asked afresh whenever the hint over the icon shows.
    std::function<QString()> hintText;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    const SvgImageList& m_icons;
    bool m_internet = false;
    bool m_darkBackground = false;
};

// Panel 2: the maker's notice; a left click opens the maker's web site.
class MakerNoticePanel final : public QLabel {
    Q_OBJECT
public:
    explicit MakerNoticePanel(QWidget* parent);
    // The notice, in a panel of its designed width or, for longer words, as wide as they need;
    // `shortText` (the maker's host) is what it says where the whole notice has no room.
    void setNotice(const QString& text, const QString& shortText = {});
    // The whole notice or the short one.
    void showShort(bool shortened);
    int wholeWidth() const { return widthFor(m_wholeText); }
    int shortWidth() const { return widthFor(m_shortText.isEmpty() ? m_wholeText : m_shortText); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int widthFor(const QString& text) const;
    QString m_wholeText;
    QString m_shortText;
};

// A text of the status bar (the message, the summary): as wide as its words where there is room,
// cut off with "…" where there is not, so that a long text never makes the window wider nor runs
// past its edge; then its hint says it whole.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent) {}
    // `wholeText` is the hint when `text` is itself a shortened line of it.
    void showText(const QString& text, const QString& wholeText = {});
    // The width the whole text asks for, margins included.
    int wholeWidth() const;
    // Whether the label draws its text cut short at its present width.
    bool isCut() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateHint();
    QString m_wholeText;
};

// The main window's status bar: link count, the run's progress ("k / n" beside the bar), the
// summary of the results, connectivity icon and the maker's notice. Each text has a field of its
// own, so none is drawn over another nor past the window's edge: a message takes the link
// count's place for a while, and numbers are grouped the way the interface language writes them.
class LinkStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    LinkStatusBar(const SvgImageList& icons, QWidget* parent);

    QLabel* linkCount() const { return m_linkCount; }
    ElidedLabel* message() const { return m_message; }
    ConnectivityPanel* connectivity() const { return m_connectivity; }
    MakerNoticePanel* makerNotice() const { return m_makerNotice; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* progressText() const { return m_progressText; }
    ElidedLabel* summary() const { return m_summary; }

    // Shows "done / total" beside the progress bar, with the rows waiting for their host when
    // there are any; a negative total hides both.
    void showProgress(int done, int total, int waiting = 0);
    // The progress words with rows waiting: "%1 / %2, %3 waiting".
    void setProgressWaitingText(const QString& text);
    // The results' summary; an empty text hides it.
    void showSummary(const QString& text);
    // The maker's notice, and what it says where the bar has no room for it all (its host).
    void setMakerNotice(const QString& text, const QString& shortText);

    // Follows the number of rows of `links` ("   N links"); it only observes the list.
    void observeLinkList(const QAbstractItemModel& links);
    // Follows the rows a filter lets through; while `filtered`, the count says "N of M shown".
    void observeShownRows(const QAbstractItemModel& shown);
    void setFiltered(bool filtered);
    // The link count's words, "%1" standing for the number ("   %1 links"), and those of a
    // filtered count ("%1 of %2 links shown").
    void setLinkCountText(const QString& text, const QString& shownText);
    // Groups numbers as `locale` does ("100,004", "100.004").
    void setLocale(const QLocale& locale);
    QString number(qint64 number) const { return m_locale.toString(number); }

    // A message in place of the link count, for `timeoutMs` (0: until the next message). These
    // hide QStatusBar's own, which would draw the message over the progress and the summary.
    void showMessage(const QString& text, int timeoutMs = 0);
    void clearMessage();
    QString currentMessage() const { return m_message->isHidden() ? QString() : m_message->text(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLinkCount();
    // Shares the bar's width out: the summary keeps its whole words while the message can be
    // cut short; where even that leaves too little, the maker's notice shortens to its host, then
    // leaves the bar, and the summary is cut last.
    void arrangeFields();

    ElidedLabel* m_message;
    QTimer* m_messageTimer;
    QLabel* m_linkCount;
    QProgressBar* m_progress;
    QLabel* m_progressText;
    ElidedLabel* m_summary;
    const QAbstractItemModel* m_links = nullptr;
    const QAbstractItemModel* m_shown = nullptr;
    bool m_filtered = false;
    QString m_linkCountText = QStringLiteral("   %1 links");
    QString m_shownCountText = QStringLiteral("   %1 of %2 links shown");
    QString m_progressWaitingText = QStringLiteral("%1 / %2, %3 waiting");
    QLocale m_locale{QLocale::English, QLocale::UnitedStates};
    int m_progressDone = 0;
    int m_progressTotal = -1;
    int m_progressWaiting = 0;
    ConnectivityPanel* m_connectivity;
    MakerNoticePanel* m_makerNotice;
    QWidget* m_fields = nullptr;
    QHBoxLayout* m_fieldsLayout = nullptr;
    bool m_arranging = false;
};

} // namespace bvlc
