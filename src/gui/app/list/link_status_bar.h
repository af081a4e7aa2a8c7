#pragma once

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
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
    // The notice, in a panel of its designed width or, for longer words, as wide as they need.
    void setNotice(const QString& text);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The status bar's message: as wide as its text where there is room, cut off with "…" where
// there is not, so that a long message never makes the window wider.
class MessageLabel final : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(QWidget* parent) : QLabel(parent) {}
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The main window's status bar: link count, the run's progress ("k / n" beside the bar), the
// summary of the results, connectivity icon and the maker's notice. Each text has a field of its
// own, so none is drawn over another: a message takes the link count's place for a while, and
// numbers are grouped the way the interface language writes them.
class LinkStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    LinkStatusBar(const SvgImageList& icons, QWidget* parent);

    QLabel* linkCount() const { return m_linkCount; }
    QLabel* message() const { return m_message; }
    ConnectivityPanel* connectivity() const { return m_connectivity; }
    MakerNoticePanel* makerNotice() const { return m_makerNotice; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* progressText() const { return m_progressText; }
    QLabel* summary() const { return m_summary; }

    // Shows "done / total" beside the progress bar, with the rows waiting for their host when
    // there are any; a negative total hides both.
    void showProgress(int done, int total, int waiting = 0);
    // The progress words with rows waiting: "%1 / %2, %3 waiting".
    void setProgressWaitingText(const QString& text);
    // The results' summary; an empty text hides it.
    void showSummary(const QString& text);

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

private:
    void showLinkCount();

    MessageLabel* m_message;
    QTimer* m_messageTimer;
    QLabel* m_linkCount;
    QProgressBar* m_progress;
    QLabel* m_progressText;
    QLabel* m_summary;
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
};

} // namespace bvlc
