#pragma once

#include "core/check/probe_services.h"
#include "core/intake/intake_counts.h"
#include "core/layout/corner_layout.h"
#include "core/results/export_results.h"
#include "core/results/list_keeper.h"
#include "core/settings/data_block.h"
#include "core/settings/interface_language.h"
#include "gui/app/file_intake.h"
#include "gui/app/image_lists.h"
#include "gui/app/start_up.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QToolBar;
class QUndoStack;
class QInputDialog;

namespace bvlc {

class ApplicationKeys;
class CheckController;
class LinkFilterProxy;
class LinkListModel;
class ResultsKeeper;
struct StoreStart;
class TCornerMark;
class TCornerObj;
class TDropZone;
class TLinkGridView;
class TLinkStatusBar;
class TMenuBarStyle;
class TSvgPicture;
class TUpdateNotifier;

// The main window. It owns its widgets, actions and the link list; the grid and the status bar
// observe the list, the check controller runs on it. Widgets and actions carry object names
// ("checkAction", "linkGrid", ...) by which tests and style code find them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window for the program as its start-up prepared it (see start_up.h): in the language, the
    // styles and the settings found, with the list kept in the data folder's results store.
    explicit MainWindow(ProgramStart start, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Downloads the update info in the background; the picture it may offer follows later.
    void startUpdateCheck();

    // Adds the links of a pasted or dropped text; returns how many rows arrived.
    std::size_t addLinksFromText(const QString& text);
    // Adds the links of dropped data; false when it offers neither files nor text (refused).
    // Files are read off the window's thread: their links arrive later (see isReadingFiles).
    bool dropLinks(const QMimeData& data);
    // Dropped or opened files are being read; their links and message have not arrived yet.
    bool isReadingFiles() const;

    // Writes every row's result to `path`; on failure the user is told why, and nothing is left
    // under that name. Export results… asks for the place and the format first.
    bool exportResultsTo(const QString& path, TExportFormat format);
    // Export with a name as the file dialog gave it: the format's extension is added when missing,
    // and a file the added extension names is replaced only when the user agrees.
    bool exportToChosenName(const QString& path, bool jsonLines);
    // Asks whether the existing file may be replaced; No is the default.
    bool confirmReplace(const QString& path);

    // Where the list is kept between starts (the results store unless a test says otherwise).
    void setListKeeper(std::unique_ptr<ListKeeper> keeper);
    // Closes as Close does, but asks nothing: for a signal such as SIGTERM.
    void closeQuietly();

    // Shows the list kept in the results store `path` and keeps results there from now on
    // (--state FILE, File → Open results…). False while a check runs.
    bool openResultsFile(const QString& path);
    QString resultsFile() const;
    // Writes every queued result to the store now; false when they could not all be written.
    bool flushResults();
    // Check again → Links not checked for … days, without its dialog.
    void checkLinksNotCheckedFor(int days);

    // Where the probes of a run come from; empty means the network layer's real probes.
    void setProbeServices(std::function<TProbeServices()> services);
    bool isCheckRunning() const;

    TInterfaceLanguage interfaceLanguage() const { return language_; }
    // Shows every caption and hint in `language` (what Preferences does on OK).
    void setInterfaceLanguage(TInterfaceLanguage language);
    bool isDarkStyle() const { return darkStyle_; }
    const TbvLCDataBlock& dataBlock() const { return dataBlock_; }
    // The icons as the active style colours them.
    const TImageLists& icons() const { return icons_; }

public slots:
    void checkLinks();
    void checkAgainNotOk();
    // Asks the number of days (remembered), then checks those links again.
    void checkAgainOlder();
    void checkAgainSelected();
    void openResults();
    // Stops a running check after the rows in flight.
    void stopCheck();
    void copyLinks();
    void pasteLinks();
    void cutLinks();
    void deleteLinks();
    void openLink();
    void undo();
    void redo();
    void selectDeadLinks();
    void selectNotOkLinks();
    void removeDeadLinks();
    void copyOkLinks();
    void exportResults();
    // Empties the list (undoable) and removes the kept list file.
    void newList();
    void selectAllLinks();
    void showPreferences();
    void showAbout();
    // Chooses the colour style from the settings and the desktop again, and recolours the window.
    void applyTheme();
    // Files a later start handed over: their links are added, and the window comes to the front
    // (which is all a later start without files asks for).
    void takeHandedOverFiles(const QStringList& files);
    // Puts the cursor into the filter text (Ctrl+F).
    void findInList();

signals:
    // A check run has ended (normally, by abort or by error) and the window is idle again.
    void checkRunFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onConnectivityTick();
    void onCornerTick();
    void onStayOnTopToggled(bool onTop);
    void onMakerNoticeClicked();
    void onRowStarted(int row);
    void onCheckProgress(int visited, int total);
    void onCheckFinished();
    void showSummary();

private:
    // ---- the window's part of start-up, in the order showStart() runs them
    void showStart(const std::vector<std::string>& skippedHosterRules);
    void applySettings();
    void setUpCorners();
    void applyLanguage();
    void tellSkippedHosterRules(const std::vector<std::string>& skipped);
    void restoreResults();
    void applyWindowWords();

    // ---- composition
    void createActions();
    void createMenus();
    void createDropZone();
    void createGrid();
    void createStatusBar();
    void createTimers();
    void createWorkplaceActions();
    void createFilterBar();
    void createResultsActions();
    void applyResultsLanguage();
    void tellStoreStart(const StoreStart& start);
    bool startCheck(std::vector<bool> chosenRows);
    void applyWorkplaceLanguage();
    QAction* makeAction(const char* name, int icon, void (MainWindow::*handler)());
    void setStandardShortcuts();
    QSize defaultSize() const;
    void showCheckTimeout();

    // ---- keeping commands and view in step with the list
    void onListChanged();
    void updateCheckCommand();
    TIntakeCounts takeLinksFrom(const QString& text);
    TIntakeCounts takeLinksFromUtf8(std::string_view text);
    void takeFileTexts(std::vector<FileText> files);
    void showIntakeCounts(const TIntakeCounts& counts, const QStringList& problems = {},
                          const QString& source = {});
    void updateEditCommands();
    void updateListCommands(bool idle);
    void onFilterChanged();
    void onFollowCheckedRowToggled(bool follow);
    void pushRemoval(std::vector<int> rows);
    void selectRows(const std::vector<int>& rows);
    void selectShownRows(const std::function<bool(const TLinkItem&)>& wanted);
    void selectViewRows(const std::vector<int>& shownRows);
    void copyRows(const std::vector<int>& rows);
    QModelIndex viewIndexOf(int row) const;
    ListKeeper* listKeeper() const;
    void saveKeptList();
    void tellListSave(const ListSaveResult& saved);
    QString listNotSavedText() const;
    void offerExportOfUnsavedList();
    void showNotice(const QString& name, const QString& title, const QString& text);
    void showPendingNotice();
    void selectRow(int row);
    std::vector<int> selectedRows() const;
    std::vector<int> selectedViewRows() const;
    void showGridMenu(const QPoint& position);
    void onGridKey(int key);
    void updateInternetState();
    QString internetHint() const;
    void placeDropZoneCaptions();
    CornerPoint clientSize() const;
    void restorePlacement();
    void savePlacement();
    void shutDown();

    // ---- the window as a desktop program
    void setUpDesktopKeys();
    void showColumnMenu(const QPoint& position);
    void restoreGridColumns();
    void saveGridColumns() const;
    void bringToFront();

    // ---- state
    TInterfaceLanguage language_ = TInterfaceLanguage::English;
    bool darkStyle_ = false;
    bool internet_ = false;
    bool shown_ = false;
    bool shutDown_ = false;
    std::uint32_t versionId_ = 0;
    QString versionText_;
    QString dataFolder_;
    TbvLCDataBlock dataBlock_;
    QString internetAvailableHint_;
    QString internetNotAvailableHint_;
    QString pendingNotice_; // the results store's message, shown once the window is
    QString pendingNoticeName_;
    std::unique_ptr<ListKeeper> givenListKeeper_; // a test's keeper instead of the results store
    QString unsavedReason_;        // why the last save of the list failed; empty after a good one
    bool saveFailureTold_ = false; // the status bar told it; told again after a good save
    bool closingQuietly_ = false;
    bool stopping_ = false;

    // ---- parts
    TImageLists icons_;
    LinkListModel* links_ = nullptr;
    LinkFilterProxy* view_ = nullptr; // the grid's sorted and filtered view of the list
    QUndoStack* undoStack_ = nullptr;
    FileIntake* fileIntake_ = nullptr;
    CheckController* checker_ = nullptr;
    ResultsKeeper* keeper_ = nullptr;
    ApplicationKeys* applicationKeys_ = nullptr;
    TMenuBarStyle* menuBarStyle_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* openLinkAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* preferencesAction_ = nullptr;
    QAction* stayOnTopAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* menuGapAction_ = nullptr;
    QAction* checkAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QAction* newListAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* selectDeadAction_ = nullptr;
    QAction* selectNotOkAction_ = nullptr;
    QAction* removeDeadAction_ = nullptr;
    QAction* copyOkAction_ = nullptr;
    QAction* followCheckedRowAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QString intakeSource_; // "other.txt: %2" while a later start's files are read, for the message
    QAction* openResultsAction_ = nullptr;
    QMenu* checkAgainMenu_ = nullptr;
    QAction* checkAgainMenuAction_ = nullptr;
    QAction* checkAgainNotOkAction_ = nullptr;
    QAction* checkAgainOlderAction_ = nullptr;
    QAction* checkAgainSelectedAction_ = nullptr;
    QInputDialog* olderDialog_ = nullptr;
    QToolBar* filterBar_ = nullptr;
    QComboBox* filterStatus_ = nullptr;
    QLineEdit* filterText_ = nullptr;

    TDropZone* dropZone_ = nullptr;
    QLabel* dropZoneCaption_ = nullptr;
    QLabel* dropZoneHint_ = nullptr;
    TSvgPicture* watermark_ = nullptr;
    TCornerMark* cornerTopLeft_ = nullptr;
    TCornerMark* cornerTopRight_ = nullptr;
    TCornerMark* cornerBottomRight_ = nullptr;
    TCornerMark* cornerBottomLeft_ = nullptr;
    std::unique_ptr<TCornerObj> corners_;
    TLinkGridView* grid_ = nullptr;
    TLinkStatusBar* statusBar_ = nullptr;

    QTimer connectivityTimer_;
    QTimer cornerTimer_;
    QTimer checkedAgesTimer_;
    std::unique_ptr<TUpdateNotifier> updateNotifier_;
};

} // namespace bvlc
