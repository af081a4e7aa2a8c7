#pragma once

#include "core/check/link_item.h"
#include "core/check/probe_services.h"
#include "core/intake/link_index.h"
#include "core/layout/corner_layout.h"
#include "core/settings/data_block.h"
#include "core/settings/first_run.h"
#include "gui/app/image_lists.h"
#include "gui/ui/update_notifier.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMimeData;

namespace bvlc {

class TApplicationEvents;
class TCheckRunDriver;
class TDropZone;
class TLinkGridView;
class TLinkStatusBar;
class TLinkTableModel;
class TMenuBarStyle;
class TSvgPicture;
class TCornerMark;
class TCornerObj;

// The main window. It owns all run-time state; its fields and controls are public so that the
// parts of the program that hang their routines on the window (languages, themes, dialogs,
// placement, updates) can reach them, as its own handlers do.
class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    // Start-up asks the licence agreement, on a first run, with the TLicenseForm dialog.
    explicit TForm2(QWidget* parent = nullptr);
    // Start-up asks it with `licenseDialog` instead.
    explicit TForm2(TLicenseAgreementDialog licenseDialog, QWidget* parent = nullptr);
    ~TForm2() override;

    // Continue, or Quit when the licence agreement was declined or closed: start-up stopped right
    // after the data block, and the window must not be shown; the program ends with status 0.
    TStartUpDecision StartUpDecision() const { return startUpDecision_; }

    // ---- run-time fields
    std::vector<TLinkItem> LinkList;
    TLinkIndex LinkListIndex; // the links of LinkList, for the duplicate test
    std::int32_t CurrentLanguage = 9;
    bool UseDarkSkin = false;
    bool Internet = false;
    bool DoAbort = false;
    bool CheckRunning = false;
    std::int32_t ScanningIndex = -1;
    std::int32_t ScanningIconIndex = -1;
    std::uint32_t AppFileVersionID = 0;
    std::uint8_t AppMajorVersion = 0;
    std::uint8_t AppMinorVersion = 0;
    std::uint8_t AppReleaseVersion = 0;
    std::uint8_t AppBuildVersion = 0;
    QString AppDataPath;
    QString UpdateFileFilename;
    TbvLCDataBlock DataBlock;

    QString STR_InternetAvailable;
    QString STR_InternetNotAvailable;
    QString STR_TimedOut;
    QString STR_LinkIsOK;
    QString STR_LinkIsDead;
    QString STR_ServerError;
    QString Str_Supported;
    QString Str_Unsupported;
    QString Str_UnknownSupport;

    // ---- controls
    QMenu* File2 = nullptr;
    QAction* Close1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Openlink1 = nullptr;
    QMenu* Settings1 = nullptr;
    QAction* Preferences1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Stayontop1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Check1 = nullptr;

    QMenu* GridPopupMenu = nullptr;
    QAction* Copy2 = nullptr;
    QAction* Paste2 = nullptr;
    QAction* Cut2 = nullptr;
    QAction* Delete2 = nullptr;
    QAction* Openlink2 = nullptr;

    TDropZone* DropZone = nullptr;
    QLabel* BackgroundLabel = nullptr;
    QLabel* BackgroundLabel2 = nullptr;
    TSvgPicture* BackSVGIconImage = nullptr;
    TCornerMark* CornerLT = nullptr;
    TCornerMark* CornerRT = nullptr;
    TCornerMark* CornerRB = nullptr;
    TCornerMark* CornerLB = nullptr;
    std::unique_ptr<TCornerObj> CornerObj;
    TLinkGridView* GridView1 = nullptr;
    TLinkTableModel* GridModel = nullptr;
    TLinkStatusBar* StatusBar1 = nullptr;

    TImageLists ImageLists;
    SvgImageList& MenuIconImageList = ImageLists.MenuIconImageList;
    SvgImageList& LinkStatusImageList = ImageLists.LinkStatusImageList;
    SvgImageList& HostSupportedImageList = ImageLists.HostSupportedImageList;
    SvgImageList& StatusBarIconImageList = ImageLists.StatusBarIconImageList;

    QTimer ConnectionCheckTimer;
    QTimer CornerStartTimer;
    // The daily update check: AdsImage, NewVersionID, ImageDelayTimer and ShowUpdateTimer live there.
    std::unique_ptr<TUpdateNotifier> UpdateCheck;

    // ---- routines of the link view
    void RefreshLinkView();
    void UpdateCheckCommand();
    void UpdateEditCommands();
    void GridPopupMenuPopup();
    void SelectRow(int row);
    std::vector<int> SelectedRows() const; // ascending
    QStringList GetSelectedLinks() const;
    void RepaintGrid();

    // ---- intake
    void AddLinksFromText(const QString& text);
    bool IsLinkInList(const QString& link) const;
    // Adds the links of dropped data; false when it offers neither files nor text (refused).
    bool DropLinks(const QMimeData& data);

    // ---- check run
    // Stops a running check after the row in flight (the Esc key).
    void AbortCheckRun();
    // Where the probes of a run come from; empty means the network layer's real probes.
    std::function<TProbeServices()> ProbeServices;

    // Opens a web address (http or https only) in the default browser.
    void OpenUrl(const QString& url);

    // ---- connectivity
    void UpdateInternetState();

    // ---- hooks of the other parts, in the places the start-up sequence gives them
    void LoadDataBlock();
    void LoadSettings();
    void SetUpCorners();
    void ApplyTheme();
    void SetLanguageGerman();
    void SetLanguageEnglish();
    void LogSystemReport();
    void DownloadUpdateInfo();
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    // Width and height of the client area: the drop zone and the status bar below it.
    CornerPoint ClientSize() const;

public slots:
    void Close1Click();
    void Copy1Click();
    void Paste1Click();
    void Cut1Click();
    void Delete1Click();
    void Openlink1Click();
    void Check1Click();
    void Preferences1Click();
    void About1Click();
    void Stayontop1Click();
    void ConnectionCheckTimerTimer();
    void CornerStartTimerTimer();
    void StatusBar1NoticeClick();

signals:
    // A check run has ended (normally, by abort or by error) and the window is idle again.
    void checkRunFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TCheckRunDriver;

    // life cycle
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    void FormDestroy();
    void InitVersion();
    void InitAppDataPath();
    void SetUpLogging();
    void FillHostTables();
    void SetUserAgentInfo();
    void FillHeaderRules();

    // composition
    void CreateMenu();
    void CreatePopupMenu();
    void CreateDropZone();
    void CreateGrid();
    void CreateStatusBar();
    void CreateTimers();
    QAction* AddMenuCommand(QMenu* menu, const QString& caption, int icon, void (TForm2::*handler)());

    // grid events
    void GridView1KeyDown(int key);
    void GridView1DblClick();
    void ShowGridPopupMenu(const QPoint& position);
    void SelectLastRowAfterIntake();
    void SetEditCommandsEnabled(bool copyPasteCutDelete, bool openLink, bool popup);

    QString InternetHintText() const;

    TMenuBarStyle* menuBarStyle_ = nullptr;
    TApplicationEvents* ApplicationEvents1 = nullptr;
    std::unique_ptr<TCheckRunDriver> checkRun_;
    TLicenseAgreementDialog licenseDialog_;
    TStartUpDecision startUpDecision_ = TStartUpDecision::Continue;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace bvlc
