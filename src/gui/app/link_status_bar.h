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
class TConnectivityPanel final : public QWidget {
    Q_OBJECT
public:
    TConnectivityPanel(const SvgImageList& icons, QWidget* parent);

    void SetInternet(bool internet);
    bool Internet() const { return internet_; }
    void SetDarkBackground(bool dark);
    // Asked afresh whenever the hint over the icon shows.
    std::function<QString()> hintText;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    const SvgImageList& icons_;
    bool internet_ = false;
    bool darkBackground_ = false;
};

// Panel 2: the maker's notice; a left click opens the maker's web site.
class TMakerNoticePanel final : public QLabel {
    Q_OBJECT
public:
    explicit TMakerNoticePanel(QWidget* parent);
    // The notice, in a panel of its designed width or, for longer words, as wide as they need.
    void SetNotice(const QString& text);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The main window's status bar: link count, the run's progress ("k / n" beside the bar), the
// summary of the results, connectivity icon and the maker's notice. Each text has a field of its
// own, so none is drawn over another: a message takes the link count's place for a while, and
// numbers are grouped the way the interface language writes them.
class TLinkStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    TLinkStatusBar(const SvgImageList& icons, QWidget* parent);

    QLabel* LinkCount() const { return linkCount_; }
    QLabel* Message() const { return message_; }
    TConnectivityPanel* Connectivity() const { return connectivity_; }
    TMakerNoticePanel* MakerNotice() const { return makerNotice_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* ProgressText() const { return progressText_; }
    QLabel* Summary() const { return summary_; }

    // Shows "done / total" beside the progress bar, with the rows waiting for their host when
    // there are any; a negative total hides both.
    void ShowProgress(int done, int total, int waiting = 0);
    // The progress words with rows waiting: "%1 / %2, %3 waiting".
    void SetProgressWaitingText(const QString& text);
    // The results' summary; an empty text hides it.
    void ShowSummary(const QString& text);

    // Follows the number of rows of `links` ("   N links"); it only observes the list.
    void ObserveLinkList(const QAbstractItemModel& links);
    // Follows the rows a filter lets through; while `filtered`, the count says "N of M shown".
    void ObserveShownRows(const QAbstractItemModel& shown);
    void SetFiltered(bool filtered);
    // The link count's words, "%1" standing for the number ("   %1 links"), and those of a
    // filtered count ("%1 of %2 links shown").
    void SetLinkCountText(const QString& text, const QString& shownText);
    // Groups numbers as `locale` does ("100,004", "100.004").
    void SetLocale(const QLocale& locale);
    QString Number(qint64 number) const { return locale_.toString(number); }

    // A message in place of the link count, for `timeoutMs` (0: until the next message). These
    // hide QStatusBar's own, which would draw the message over the progress and the summary.
    void showMessage(const QString& text, int timeoutMs = 0);
    void clearMessage();
    QString currentMessage() const { return message_->isHidden() ? QString() : message_->text(); }

private:
    void showLinkCount();

    QLabel* message_;
    QTimer* messageTimer_;
    QLabel* linkCount_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QLabel* summary_;
    const QAbstractItemModel* links_ = nullptr;
    const QAbstractItemModel* shown_ = nullptr;
    bool filtered_ = false;
    QString linkCountText_ = QStringLiteral("   %1 links");
    QString shownCountText_ = QStringLiteral("   %1 of %2 links shown");
    QString progressWaitingText_ = QStringLiteral("%1 / %2, %3 waiting");
    QLocale locale_{QLocale::English, QLocale::UnitedStates};
    int progressDone_ = 0;
    int progressTotal_ = -1;
    int progressWaiting_ = 0;
    TConnectivityPanel* connectivity_;
    TMakerNoticePanel* makerNotice_;
};

} // namespace bvlc
