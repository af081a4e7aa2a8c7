#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QProgressBar;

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

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The main window's status bar: link count, the run's progress ("k / n" beside the bar), the
// summary of the results, connectivity icon and the maker's notice.
class TLinkStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    TLinkStatusBar(const SvgImageList& icons, QWidget* parent);

    QLabel* LinkCount() const { return linkCount_; }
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
    // The link count's words, "%1" standing for the number ("   %1 links").
    void SetLinkCountText(const QString& text);

private:
    void showLinkCount();

    QLabel* linkCount_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QLabel* summary_;
    const QAbstractItemModel* links_ = nullptr;
    QString linkCountText_ = QStringLiteral("   %1 links");
    QString progressWaitingText_ = QStringLiteral("%1 / %2, %3 waiting");
    TConnectivityPanel* connectivity_;
    TMakerNoticePanel* makerNotice_;
};

} // namespace bvlc
