#pragma once

#include "core/check/run/probe_services.h"
#include "core/intake/intake_counts.h"
#include "core/layout/corner_layout.h"
#include "core/report/report_document.h"
#include "core/results/export_results.h"
#include "core/results/list_catalogue.h"
#include "core/results/list_keeper.h"
#include "core/results/store_rows_added.h"
#include "core/settings/data_block.h"
#include "core/settings/interface_language.h"
#include "core/update/rule_pack_store.h"
#include "gui/app/desktop/notice_subject.h"
#include "gui/app/list/image_lists.h"
#include "gui/app/window/file_intake.h"
#include "gui/app/window/page_intake.h"
#include "gui/app/window/start_up.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QDialog;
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
class HosterRulesLoader;
class LinkFilterProxy;
class LinkListModel;
class LinkSession;
class ResultsKeeper;
struct StoreStart;
class CornerMark;
class CornerObj;
class DropZone;
class LinkGridView;
class LinkStatusBar;
class ListPanel;
class LinkStoryPane;
class ListScheduler;
class DesktopNotifier;
class TrayPresence;
struct ScheduledCheckNews;
class MenuBarStyle;
class SvgPicture;
class UpdateNotifier;
class WatchedLists;

// The main window: widgets and commands around the link session start-up hands it (the list, the
// check controller running on it, the results keeper); the grid and the status bar observe the
// list. Widgets and actions carry object names ("checkAction", "linkGrid", ...) by which tests
// and style code find them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window for the program as its start-up prepared it (see start_up.h): in the language, the
    // styles and the settings found, showing `session`'s list (which it takes over), kept in the
    // data folder's results store.
    MainWindow(ProgramStart start, std::unique_ptr<LinkSession> session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Downloads the update info in the background; the picture it may offer follows later.
    void startUpdateCheck();

    // Adds the links of a pasted or dropped text; returns how many rows arrived.
    std::size_t addLinksFromText(const QString& text);
    // Fetches the web page off the window's thread and adds its links (those on hosts with rules,
    // or every one) with the page as their source; pageRead follows. False while a page is read.
    bool addLinksFromPage(const QString& url, bool everyLink);
    // Adds the links of dropped data; false when it offers neither files nor text (refused).
    // Files are read off the window's thread: their links arrive later (see isReadingFiles).
    bool dropLinks(const QMimeData& data);
    // Dropped or opened files are being read; their links and message have not arrived yet.
    bool isReadingFiles() const;

    // Writes every row's result to `path`; on failure the user is told why, and nothing is left
    // under that name. Export results… asks for the place and the format first.
    bool exportResultsTo(const QString& path, ExportFormat format);
    // Export with a name as the file dialog gave it: the format's extension is added when missing,
    // and a file the added extension names is replaced only when the user agrees.
    bool exportToChosenName(const QString& path, bool jsonLines);
    // Asks whether the existing file may be replaced; No is the default.
    bool confirmReplace(const QString& path);
    // Writes the report of the list (HTML, Markdown or JUnit) to `path`, whole or not at all; on
    // failure the user is told why. Export report… asks for the place and the format first.
    bool exportReportTo(const QString& path, ReportFormat format);

    // Where the list is kept between starts (the results store unless a test says otherwise).
    void setListKeeper(std::unique_ptr<ListKeeper> keeper);
    // Closes as Close does, but asks nothing: for a signal such as SIGTERM.
    void closeQuietly();

    // Shows the list kept in the results store `path` and keeps results there from now on
    // (--state FILE, File → open results…). False while a check runs.
    bool openResultsFile(const QString& path);
    QString resultsFile() const;
    // Writes every queued result to the store now; false when they could not all be written.
    bool flushResults();
    // Check again → Links not checked for … days, without its dialog.
    void checkLinksNotCheckedFor(int days);

    // ---- the named lists (main_window_lists.cpp): each in its own store in the data folder
    // Shows the list at `index`; false (and the list stays) while a check runs.
    bool showListAt(int index);
    // Adds a list of that name and shows it; false (and the user is told why) for a bad name.
    bool addNamedList(const QString& name);
    bool renameListAt(int index, const QString& name);
    // Deletes the list with its store, after asking when `ask`.
    bool deleteListAt(int index, bool ask = true);
    // The selected rows go to (move) or are copied to the list at `index`.
    bool sendSelectedRowsTo(int index, bool move);
    // The rows (of the shown list) go to or are copied to the list at `index`. A move is one
    // Undo: it takes them out of that list again.
    bool sendRowsTo(int index, const std::vector<int>& rows, bool move);
    // Rows dragged from the grid onto the list at `index` in the side panel: moved, or copied.
    bool sendDroppedRows(int index, const QStringList& links, bool copy);
    void setListSchedule(int index, ListSchedule schedule);
    // File → Open results…: the rows of the store `path` that the shown list lacks join it with
    // their results and history (undoable); false when the store could not be read.
    bool takeResultsFrom(const QString& path);
    ListScheduler& scheduler() const { return *m_scheduler; }
    // The window was closed into the tray and has not come back yet.
    bool isInTray() const { return m_inTray && !isVisible(); }

    // Where the probes of a run come from; empty means the network layer's real probes.
    void setProbeServices(std::function<ProbeServices()> services);
    bool isCheckRunning() const;

    InterfaceLanguage interfaceLanguage() const { return m_language; }
    // Shows every caption and hint in `language` (what Preferences does on OK).
    void setInterfaceLanguage(InterfaceLanguage language);
    bool isDarkStyle() const { return m_darkStyle; }
    const DataBlock& dataBlock() const { return m_dataBlock; }
    // The icons as the active style colours them.
    const ImageLists& icons() const { return m_icons; }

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
    // Asks for files and takes their links in, as a drop of them would.
    void addLinksFromChosenFiles();
    void cutLinks();
    void deleteLinks();
    void openLink();
    void undo();
    void redo();
    void selectDeadLinks();
    void selectNotOkLinks();
    void selectIncompletePackages();
    void removeDeadLinks();
    void copyOkLinks();
    void exportResults();
    void exportReport();
    // Empties the list (undoable) and removes the kept list file.
    void newList();
    void selectAllLinks();
    void showPreferences();
    void showAbout();
    // Help → Keyboard shortcuts: every command that has keys, in the window's language.
    void showKeyboardShortcuts();
    // Help → Manual (F1): the built-in page in the window's language.
    void showManual();
    // The rule pack the daily update check fetched: taken into use, or refused with its message.
    void onRulePackFetched(const RulePackUpdate& update);
    // The rule pack in use; nothing for the built-in rules.
    const std::optional<RulePack>& rulePack() const { return m_rulePack; }
    // Chooses the colour style from the settings and the desktop again, and recolours the window.
    void applyTheme();
    // Files a later start handed over: their links are added, and the window comes to the front
    // (which is all a later start without files asks for), on the list `shown` names if it does.
    void takeHandedOverFiles(const QStringList& files, const NoticeSubject& shown = {});
    // A notice's action (the window's own, or bvlc-check's through --list and --select): the
    // window comes to the front on that list with those rows selected.
    void showNoticeSubject(const NoticeSubject& subject);
    // Puts the cursor into the filter text (Ctrl+F).
    void findInList();

signals:
    // A check run has ended (normally, by abort or by error) and the window is idle again.
    void checkRunFinished();
    // The window closed while it was hidden in the tray: no visible window's closing ends the
    // event loop, so whoever runs it ends it.
    void closedInTray();
    // A page asked for with addLinksFromPage was read and its links added, or it said why not.
    void pageRead();
    // Text with links copied in another program was taken in (Settings → Watch the clipboard).
    void clipboardTaken();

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
    void showStart();
    void readUserHosterRules();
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
    // The toolbar of the commonest commands (icons with text) with the filter at its end, and the
    // View menu that shows its buttons.
    void createToolbar();
    void createToolbarFilter();
    void showToolbarParts();
    void applyToolbarLook();
    void applyToolbarLanguage();
    QAction* addToolbarTwin(QAction* command, const QIcon& icon);
    void createResultsActions();
    void applyResultsLanguage();
    void createListParts();
    void letRowsBeDragged();
    void applyListsLanguage();
    // ---- the link story pane (main_window_story.cpp)
    void createStoryPane();
    void applyStoryLanguage();
    void showCurrentStory();
    void updateStoryPane();
    // The check records of rows of the list shown, each with its own last check where the store
    // has not got it yet: what they take along when they leave the list.
    std::vector<LinkChecks> checksOfShownRows(const std::vector<LinkItem>& items) const;
    // What Undo keeps of them to put back: none for more rows than it keeps the records of.
    std::vector<LinkChecks> checksForUndo(const std::vector<LinkItem>& items) const;
    // Undo put `rows` back into the list shown: their records follow them into its store.
    void restoreChecksOfRows(const std::vector<int>& rows, const std::vector<LinkChecks>& saved);
    void showListNames();
    void fillRowsToMenu(QMenu* menu, bool move);
    std::optional<std::size_t> listOfStore(const std::filesystem::path& store) const;
    // Rows into and out of a list that is not shown; false or nothing (and the user is told why)
    // when its store could not take them.
    std::optional<RowsAdded> putRowsIntoList(const std::filesystem::path& store,
                                             const std::vector<LinkItem>& items);
    bool takeRowsOutOfList(const std::filesystem::path& store, const std::vector<std::string>& links);
    void askNewList();
    void askRenameList();
    bool tellNameProblem(ListNameProblem problem, const QString& name);
    void showListsMenu(const QPoint& position);
    void tellScheduledNews(const ScheduledCheckNews& news);
    // Closing leaves the program in the tray (asked once): the window is hidden instead.
    bool staysInTray();
    // File → Quit and the tray's Quit: the program ends, whatever the tray.
    void quitProgram();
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
    IntakeCounts takeLinksFrom(const QString& text);
    IntakeCounts takeLinksFromUtf8(std::string_view text, std::string_view sourceFile = {});
    // Rows that `add` puts into the model, as one undoable arrival.
    IntakeCounts takeArrivingLinks(const std::function<IntakeCounts()>& add);
    void createPageActions();
    void createClipboardWatch();
    void applyClipboardLanguage();
    void onClipboardChanged();
    void applyPageLanguage();
    void askForPage();
    // A text that is a single link of a host without rules may be a page of links: the status
    // bar's note says so, and File → Add links from a page… then starts with that link.
    QStringList pageOfferFor(const QString& text);
    void takeFetchedPage(const std::string& url, const FetchedPage& page);
    void takeFolderListing(const std::string& url, const FolderListing& listing);
    void takeFileTexts(std::vector<FileText> files);
    void showIntakeCounts(const IntakeCounts& counts, const QStringList& problems = {},
                          const QString& source = {});
    void updateEditCommands();
    void updateListCommands(bool idle);
    void onFilterChanged();
    void onFollowCheckedRowToggled(bool follow);
    void pushRemoval(std::vector<int> rows);
    void selectRows(const std::vector<int>& rows);
    void selectShownRows(const std::function<bool(const LinkItem&)>& wanted);
    void selectViewRows(const std::vector<int>& shownRows);
    void copyRows(const std::vector<int>& rows);
    QModelIndex viewIndexOf(int row) const;
    ListKeeper* listKeeper() const;
    void saveKeptList();
    void tellListSave(const ListSaveResult& saved);
    QString listNotSavedText() const;
    ReportFacts reportFacts() const; // the program's version and the list's last check
    // Says in a notice why an export to `path` failed, and logs it.
    void tellExportFailure(const QString& caption, const QString& path, const FileWriteResult& written);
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
    InterfaceLanguage m_language = InterfaceLanguage::English;
    bool m_darkStyle = false;
    bool m_internet = false;
    bool m_shown = false;
    bool m_shutDown = false;
    std::uint32_t m_versionId = 0;
    QString m_versionText;
    QString m_dataFolder;
    std::optional<RulePack> m_rulePack;
    DataBlock m_dataBlock;
    QString m_internetAvailableHint;
    QString m_internetNotAvailableHint;
    QString m_pendingNotice; // the results store's message, shown once the window is
    QString m_pendingNoticeName;
    std::unique_ptr<ListKeeper> m_givenListKeeper; // a test's keeper instead of the results store
    QString m_unsavedReason;        // why the last save of the list failed; empty after a good one
    bool m_saveFailureTold = false; // the status bar told it; told again after a good save
    bool m_closingQuietly = false;
    bool m_stopping = false;

    // ---- parts
    ImageLists m_icons;
    LinkSession* m_session = nullptr; // a child of the window
    LinkListModel* m_links = nullptr;
    LinkFilterProxy* m_view = nullptr; // the grid's sorted and filtered view of the list
    QUndoStack* m_undoStack = nullptr;
    FileIntake* m_fileIntake = nullptr;
    PageIntake* m_pageIntake = nullptr;
    bool m_pageEveryLink = false; // of the page being read
    QAction* m_addFromPageAction = nullptr;
    QAction* m_watchClipboardAction = nullptr;
    QString m_ownClipboardText; // what the program copied last
    QDialog* m_pageDialog = nullptr;
    QString m_offeredPage; // the link pageOfferFor offered last
    CheckController* m_checker = nullptr;
    ResultsKeeper* m_keeper = nullptr;
    HosterRulesLoader* m_rulesLoader = nullptr;
    ApplicationKeys* m_applicationKeys = nullptr;
    MenuBarStyle* m_menuBarStyle = nullptr;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_settingsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_gridMenu = nullptr;
    QAction* m_closeAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_openLinkAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_preferencesAction = nullptr;
    QAction* m_stayOnTopAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_shortcutsAction = nullptr;
    QAction* m_manualAction = nullptr;
    QAction* m_menuGapAction = nullptr;
    QAction* m_checkAction = nullptr;
    QAction* m_stopAction = nullptr;
    QAction* m_newListAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_exportReportAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_selectDeadAction = nullptr;
    QAction* m_selectNotOkAction = nullptr;
    QAction* m_selectIncompletePackagesAction = nullptr;
    QAction* m_removeDeadAction = nullptr;
    QAction* m_copyOkAction = nullptr;
    QAction* m_followCheckedRowAction = nullptr;
    QAction* m_findAction = nullptr;
    QString m_intakeSource; // "other.txt: %2" while a later start's files are read, for the message
    QAction* m_openResultsAction = nullptr;
    QAction* m_addFromFileAction = nullptr;
    QMenu* m_checkAgainMenu = nullptr;
    QAction* m_checkAgainMenuAction = nullptr;
    QAction* m_checkAgainNotOkAction = nullptr;
    QAction* m_checkAgainOlderAction = nullptr;
    QAction* m_checkAgainSelectedAction = nullptr;
    QInputDialog* m_olderDialog = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_filterStatusAction = nullptr; // the filter's places in the toolbar
    QAction* m_filterTextAction = nullptr;
    QMenu* m_viewMenu = nullptr;
    QAction* m_showToolbarAction = nullptr;
    QComboBox* m_filterStatus = nullptr;
    QLineEdit* m_filterText = nullptr;
    WatchedLists* m_watchedLists = nullptr;
    ListPanel* m_listPanel = nullptr;
    LinkStoryPane* m_storyPane = nullptr;
    QAction* m_showStoryAction = nullptr;
    ListScheduler* m_scheduler = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    TrayPresence* m_tray = nullptr;
    bool m_quitting = false;
    bool m_inTray = false;
    QMenu* m_listsMenu = nullptr;
    QMenu* m_scheduleMenu = nullptr;
    QMenu* m_moveRowsMenu = nullptr;
    QMenu* m_copyRowsMenu = nullptr;
    QAction* m_addListAction = nullptr;
    QAction* m_renameListAction = nullptr;
    QAction* m_deleteListAction = nullptr;

    DropZone* m_dropZone = nullptr;
    QLabel* m_dropZoneCaption = nullptr;
    QLabel* m_dropZoneHint = nullptr;
    SvgPicture* m_watermark = nullptr;
    CornerMark* m_cornerTopLeft = nullptr;
    CornerMark* m_cornerTopRight = nullptr;
    CornerMark* m_cornerBottomRight = nullptr;
    CornerMark* m_cornerBottomLeft = nullptr;
    std::unique_ptr<CornerObj> m_corners;
    LinkGridView* m_grid = nullptr;
    LinkStatusBar* m_statusBar = nullptr;

    QTimer m_connectivityTimer;
    QTimer m_cornerTimer;
    QTimer m_checkedAgesTimer;
    std::unique_ptr<UpdateNotifier> m_updateNotifier;
};

} // namespace bvlc
