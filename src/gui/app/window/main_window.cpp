// The main window's composition and its part of start-up: showing what start-up found.
#include "gui/app/window/main_window.h"

#include "core/platform/data_folder.h"
#include "core/settings/settings_table.h"
#include "gui/app/desktop/application_keys.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_cell_rules.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_session.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/link_story_pane.h"
#include "gui/app/list/list_scheduler.h"
#include "gui/app/list/results_keeper.h"
#include "gui/app/window/drop_zone.h"
#include "gui/app/window/hoster_rules_loader.h"
#include "gui/app/window/menu_bar_style.h"
#include "gui/ui/corner_mark.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/rule_pack_texts.h"
#include "gui/ui/update_notifier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QUndoStack>

#include <utility>

namespace bvlc {

namespace {

// Design sizes are for 144 pixels per inch; Qt's device-independent pixels are 96 per inch.
constexpr int scaled(int designPixels) {
    return designPixels * 2 / 3;
}

QFont windowFont() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Segoe UI"), font.family()});
    font.setPixelSize(scaled(18));
    return font;
}

QLabel* makeDropZoneLabel(QWidget* parent, const QString& name, int designHeight) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(scaled(designHeight) * 3 / 4);
    label->setFont(font);
    label->setFixedHeight(scaled(designHeight));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Inactive, QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

CornerMark* makeCorner(QWidget* parent, const QString& name, CornerSide side) {
    auto* corner = new CornerMark(side, parent);
    corner->setObjectName(name);
    corner->setFixedSize(scaled(60), scaled(60));
    corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    return corner;
}

} // namespace

MainWindow::MainWindow(ProgramStart start, std::unique_ptr<LinkSession> session, QWidget* parent)
    : QMainWindow(parent), m_language(start.language), m_versionId(start.versionId),
      m_versionText(std::move(start.versionText)), m_dataFolder(std::move(start.dataFolder)),
      m_dataBlock(start.dataBlock), m_session(session.get()), m_links(&session->links()),
      m_checker(&session->checker()), m_keeper(&session->keeper()) {
    // The window's first child, so the list goes before the widgets that show it, as it always has.
    session.release()->setParent(this);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Brantevo Link Checker"));
    setFont(windowFont());
    setMinimumSize(scaled(400), scaled(300));
    m_view = new LinkFilterProxy(*m_links, this);
    m_undoStack = new QUndoStack(this);
    m_undoStack->setObjectName(QStringLiteral("undoStack"));
    m_fileIntake =
        new FileIntake([this](std::vector<FileText> files) { takeFileTexts(std::move(files)); }, this);
    createActions();
    createWorkplaceActions();
    createResultsActions();
    createPageActions();
    createClipboardWatch();
    createListParts();
    createMenus();
    createToolbar();
    createDropZone();
    createGrid();
    letRowsBeDragged();
    createStatusBar();
    createStoryPane();
    createTimers();
    setUpDesktopKeys();
    resize(defaultSize());
    m_applicationKeys = new ApplicationKeys([this] { copyLinks(); }, [this] { pasteLinks(); }, this);
    connect(m_checker, &CheckController::rowBegan, this, &MainWindow::onRowStarted);
    connect(m_checker, &CheckController::progressChanged, this, &MainWindow::onCheckProgress);
    connect(m_checker, &CheckController::runEnded, this, &MainWindow::onCheckFinished);
    connect(m_links, &LinkListModel::summaryChanged, this, &MainWindow::showSummary);
    connect(m_links, &LinkListModel::packagesChanged, this, &MainWindow::showSummary);
    connect(m_links, &LinkListModel::packagesChanged, this, &MainWindow::updateEditCommands);
    // A results store that cannot be written is told as any failed save of the list.
    connect(m_keeper, &ResultsKeeper::writeFailed, this,
            [this](const QString& detail) { tellListSave({detail.toStdString()}); });
    connect(m_keeper, &ResultsKeeper::writeRecovered, this, [this] { tellListSave({}); });
    showStart();
}

// Without a stored placement: wide enough for a readable link beside the longest status and reason
// words of either language and the file's columns, and tall enough for more than 20 rows, still
// fitting a 1280 × 800 screen with its panels.
QSize MainWindow::defaultSize() const {
    constexpr int ShownRows = 22;
    const int gridHeight = m_grid->horizontalHeader()->height() +
                           ShownRows * m_grid->verticalHeader()->defaultSectionSize() +
                           2 * m_grid->frameWidth();
    const int toolbarHeight = m_showToolbarAction != nullptr && m_showToolbarAction->isChecked()
                                  ? m_toolbar->sizeHint().height()
                                  : 0;
    const int storyHeight =
        m_showStoryAction != nullptr && m_showStoryAction->isChecked() ? m_storyPane->sizeHint().height() : 0;
    return {scaled(1800), gridHeight + menuBar()->sizeHint().height() + toolbarHeight + storyHeight +
                              m_statusBar->sizeHint().height()};
}

// ---- start-up

// Each step may rely on every step before it.
void MainWindow::showStart() {
    updateInternetState();
    setWindowTitle(QStringLiteral("Brantevo Link Checker ") + m_versionText);
    applySettings();
    setUpCorners();
    applyTheme();
    applyLanguage();
    restoreGridColumns();
    restoreResults();
    readUserHosterRules();
}

// Rule files, however large, never keep the window from showing: they are read beside it.
void MainWindow::readUserHosterRules() {
    m_rulesLoader =
        new HosterRulesLoader([folder = m_dataFolder] { return setUpHosterRulesFrom(folder); }, this);
    connect(m_rulesLoader, &HosterRulesLoader::loaded, this, [this](const HosterRuleSetUp& rules) {
        m_rulePack = rules.pack;
        m_links->reclassifyHosts();
        tellSkippedHosterRules(rules.skipped);
        if (rules.refusal)
            m_statusBar->showMessage(rulePackRefusalText(*rules.refusal, m_language));
    });
}

void MainWindow::applySettings() {
    const QSignalBlocker quiet(m_followCheckedRowAction);
    m_followCheckedRowAction->setChecked(readSetting(setting::FollowCheckedRow));
    const QSignalBlocker quietClipboard(m_watchClipboardAction);
    m_watchClipboardAction->setChecked(readSetting(setting::WatchClipboard));
    showCheckTimeout();
}

void MainWindow::tellSkippedHosterRules(const std::vector<std::string>& skipped) {
    if (skipped.empty())
        return;
    const QString prefix = isGerman(m_language) ? QStringLiteral("Hoster-Regeln übersprungen: ")
                                                : QStringLiteral("Hoster rules skipped: ");
    m_statusBar->showMessage(prefix + QString::fromStdString(skipped.front()));
}

void MainWindow::setUpCorners() {
    m_corners = std::make_unique<CornerObj>(
        CornerMarks{m_cornerTopLeft, m_cornerTopRight, m_cornerBottomRight, m_cornerBottomLeft});
    m_corners->setSize(clientSize());
    m_corners->setColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    m_corners->setOpacity(180);
    m_corners->setVisible(true);
}

void MainWindow::startUpdateCheck() {
    // Without a data folder the file has no place: nothing is written into the current directory.
    const std::string updateFile = updateFilePathIn(m_dataFolder.toStdString());
    m_updateNotifier = std::make_unique<UpdateNotifier>(this, defaultUpdateCheckSettings(
                                                                  updateFile, m_versionId, m_dataBlock,
                                                                  [this] { return isGerman(m_language); },
                                                                  [this] { return m_statusBar->height(); }));
    m_updateNotifier->setRulePackFetched([this](const RulePackUpdate& update) { onRulePackFetched(update); });
    m_updateNotifier->setParent(this);
    m_updateNotifier->setObjectName(QStringLiteral("updateNotifier"));
    m_updateNotifier->downloadUpdateInfo();
}

// A refused pack is told once; a pack taken is in use at once, for the links checked from now on.
void MainWindow::onRulePackFetched(const RulePackUpdate& update) {
    if (update.outcome == RulePackUpdate::Outcome::Refused) {
        if (update.refusal)
            m_statusBar->showMessage(rulePackRefusalText(*update.refusal, m_language));
        return;
    }
    if (update.outcome != RulePackUpdate::Outcome::Taken)
        return;
    // The start's reading, still under way, knew nothing of this pack: it ends first, unheard.
    const bool startRead = m_rulesLoader == nullptr || m_rulesLoader->isDone();
    delete m_rulesLoader;
    m_rulesLoader = nullptr;
    const HosterRuleSetUp rules = setUpHosterRulesFrom(m_dataFolder);
    m_rulePack = rules.pack;
    m_links->reclassifyHosts();
    if (!startRead)
        tellSkippedHosterRules(rules.skipped);
    if (rules.refusal)
        m_statusBar->showMessage(rulePackRefusalText(*rules.refusal, m_language));
}

// ---- composition

// The platform's own keys, shown in the menus. Ctrl+C and Ctrl+V also reach Copy and Paste from
// the program's other windows (ApplicationKeys).
void MainWindow::setStandardShortcuts() {
    // Platforms without a key of their own for Quit get the common one.
    const QKeySequence quit(QKeySequence::Quit);
    m_closeAction->setShortcut(quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_pasteAction->setShortcut(QKeySequence::Paste);
    m_cutAction->setShortcut(QKeySequence::Cut);
    m_deleteAction->setShortcut(QKeySequence::Delete);
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
}

QAction* MainWindow::makeAction(const char* name, int icon, void (MainWindow::*handler)()) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    if (icon >= 0)
        action->setIcon(m_icons.menuIconImageList.icon(icon));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::createActions() {
    m_closeAction = new QAction(this);
    m_closeAction->setObjectName(QStringLiteral("closeAction"));
    connect(m_closeAction, &QAction::triggered, this, &MainWindow::quitProgram);
    m_copyAction = makeAction("copyAction", menu_icon::Copy, &MainWindow::copyLinks);
    m_pasteAction = makeAction("pasteAction", menu_icon::Paste, &MainWindow::pasteLinks);
    m_cutAction = makeAction("cutAction", menu_icon::Cut, &MainWindow::cutLinks);
    m_deleteAction = makeAction("deleteAction", menu_icon::Remove, &MainWindow::deleteLinks);
    m_openLinkAction = makeAction("openLinkAction", menu_icon::Link, &MainWindow::openLink);
    m_selectAllAction = makeAction("selectAllAction", -1, &MainWindow::selectAllLinks);
    m_addFromFileAction = makeAction("addFromFileAction", -1, &MainWindow::addLinksFromChosenFiles);
    m_addFromFileAction->setProperty("workplace", true); // its captions have a test of their own
    for (QAction* action :
         {m_copyAction, m_pasteAction, m_cutAction, m_deleteAction, m_openLinkAction, m_selectAllAction})
        action->setEnabled(false);
    setStandardShortcuts();
    m_preferencesAction = makeAction("preferencesAction", -1, &MainWindow::showPreferences);
    m_stayOnTopAction = new QAction(this);
    m_stayOnTopAction->setObjectName(QStringLiteral("stayOnTopAction"));
    m_stayOnTopAction->setCheckable(true);
    connect(m_stayOnTopAction, &QAction::toggled, this, &MainWindow::onStayOnTopToggled);
    m_aboutAction = makeAction("aboutAction", -1, &MainWindow::showAbout);
    m_shortcutsAction = makeAction("keyboardShortcutsAction", -1, &MainWindow::showKeyboardShortcuts);
    m_shortcutsAction->setProperty("workplace", true); // its captions have a test of their own
    m_manualAction = makeAction("manualAction", -1, &MainWindow::showManual);
    m_manualAction->setProperty("workplace", true);
    m_manualAction->setShortcut(QKeySequence::HelpContents);
    m_checkAction = makeAction("checkAction", menu_icon::CheckDisabled, &MainWindow::checkLinks);
    QFont bold = m_checkAction->font();
    bold.setBold(true);
    m_checkAction->setFont(bold);
    m_checkAction->setEnabled(false);
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    m_menuBarStyle = new MenuBarStyle();
    m_menuBarStyle->setParent(this);
    bar->setStyle(m_menuBarStyle);
    const auto addMenu = [bar](const char* name) {
        QMenu* menu = bar->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    m_fileMenu = addMenu("fileMenu");
    m_fileMenu->addActions({m_newListAction, m_addFromFileAction, m_addFromPageAction, m_openResultsAction,
                            m_exportAction, m_exportReportAction});
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_closeAction);
    m_editMenu = addMenu("editMenu");
    m_editMenu->addActions({m_undoAction, m_redoAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_copyAction, m_pasteAction, m_cutAction, m_deleteAction, m_openLinkAction});
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_selectAllAction);
    m_editMenu->addActions({m_selectDeadAction, m_selectNotOkAction, m_selectIncompletePackagesAction,
                            m_removeDeadAction, m_copyOkAction});
    bar->addMenu(m_listsMenu);
    m_settingsMenu = addMenu("settingsMenu");
    m_settingsMenu->addAction(m_preferencesAction);
    m_settingsMenu->addSeparator();
    m_settingsMenu->addActions({m_stayOnTopAction, m_followCheckedRowAction, m_watchClipboardAction});
    m_helpMenu = addMenu("helpMenu");
    m_helpMenu->addActions({m_manualAction, m_shortcutsAction, m_aboutAction});
    m_menuGapAction = bar->addAction(QStringLiteral("   "));
    m_menuGapAction->setObjectName(QStringLiteral("menuGap"));
    m_menuGapAction->setEnabled(false);
    bar->addAction(m_checkAction);
    m_checkAgainMenuAction = bar->addMenu(m_checkAgainMenu);
    m_checkAgainMenuAction->setEnabled(false); // until the list has links
    bar->addAction(m_stopAction);

    // The grid's pop-up menu shows the Edit menu's own actions.
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("gridMenu"));
    m_gridMenu->addActions(m_editMenu->actions());
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(m_checkAgainSelectedAction);
    m_gridMenu->addMenu(m_moveRowsMenu);
    m_gridMenu->addMenu(m_copyRowsMenu);
}

void MainWindow::createDropZone() {
    m_dropZone = new DropZone(this);
    setCentralWidget(m_dropZone);
    m_watermark =
        new SvgPicture(QStringLiteral(":/icons/watermark_logo.svg"), QColor(Qt::transparent), m_dropZone);
    m_watermark->setObjectName(QStringLiteral("watermark"));
    m_dropZone->fillWith(m_watermark);
    m_dropZoneCaption = makeDropZoneLabel(m_dropZone, QStringLiteral("dropZoneCaption"), 37);
    m_dropZoneHint = makeDropZoneLabel(m_dropZone, QStringLiteral("dropZoneHint"), 23);
    m_cornerTopLeft = makeCorner(m_dropZone, QStringLiteral("cornerTopLeft"), CornerSide::LeftTop);
    m_cornerTopRight = makeCorner(m_dropZone, QStringLiteral("cornerTopRight"), CornerSide::RightTop);
    m_cornerBottomRight =
        makeCorner(m_dropZone, QStringLiteral("cornerBottomRight"), CornerSide::RightBottom);
    m_cornerBottomLeft = makeCorner(m_dropZone, QStringLiteral("cornerBottomLeft"), CornerSide::LeftBottom);
    connect(m_dropZone, &DropZone::resized, this, &MainWindow::placeDropZoneCaptions);
}

void MainWindow::createGrid() {
    m_grid = new LinkGridView(m_dropZone);
    m_grid->setModel(m_view);
    // No sort at first: the grid shows the list's own order until a header is clicked.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->setItemDelegate(
        new LinkCellDelegate(m_icons.linkStatusImageList, m_icons.hostSupportedImageList, m_grid));
    m_grid->hide();
    m_dropZone->fillWith(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateEditCommands);
    connect(m_grid, &LinkGridView::keyDown, this, &MainWindow::onGridKey);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &MainWindow::openLink);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &MainWindow::showGridMenu);
    connect(m_links, &QAbstractItemModel::rowsInserted, this, &MainWindow::onListChanged);
    connect(m_links, &QAbstractItemModel::rowsRemoved, this, &MainWindow::onListChanged);
    connect(m_links, &QAbstractItemModel::modelReset, this, &MainWindow::onListChanged);
}

void MainWindow::createStatusBar() {
    m_statusBar = new LinkStatusBar(m_icons.statusBarIconImageList, this);
    setStatusBar(m_statusBar);
    m_statusBar->observeLinkList(*m_links);
    m_statusBar->observeShownRows(*m_view);
    m_statusBar->connectivity()->hintText = [this] { return internetHint(); };
    connect(m_statusBar->makerNotice(), &MakerNoticePanel::clicked, this, &MainWindow::onMakerNoticeClicked);
}

void MainWindow::createTimers() {
    // Children by name for the tests; as members they are gone before the window's children are.
    m_connectivityTimer.setParent(this);
    m_connectivityTimer.setObjectName(QStringLiteral("connectivityTimer"));
    m_connectivityTimer.setInterval(10000);
    connect(&m_connectivityTimer, &QTimer::timeout, this, &MainWindow::onConnectivityTick);
    m_connectivityTimer.start();
    m_cornerTimer.setParent(this);
    m_cornerTimer.setObjectName(QStringLiteral("cornerTimer"));
    m_cornerTimer.setInterval(50);
    connect(&m_cornerTimer, &QTimer::timeout, this, &MainWindow::onCornerTick);
    // "3 min ago" moves on by itself.
    m_checkedAgesTimer.setParent(this);
    m_checkedAgesTimer.setObjectName(QStringLiteral("checkedAgesTimer"));
    m_checkedAgesTimer.setInterval(60000);
    connect(&m_checkedAgesTimer, &QTimer::timeout, m_links, &LinkListModel::refreshCheckedAges);
    m_checkedAgesTimer.start();
}

// ---- tear-down

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::shutDown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_corners.reset();
    m_scheduler->stop();
    m_session->endChecking(); // cuts off probes still out, before the list goes
    m_checker = nullptr;
    flushResults();
    m_checkedAgesTimer.stop();
    setAcceptDrops(false);
    m_connectivityTimer.stop();
    m_cornerTimer.stop();
    m_updateNotifier.reset(); // stops a download still under way
    delete m_applicationKeys;
    m_applicationKeys = nullptr;
    // Emptied as it goes, the undo stack would still report to the window.
    m_undoStack->disconnect(this);
    QGuiApplication::clipboard()->disconnect(this);
    // The view goes before the rows it shows.
    m_grid->setModel(nullptr);
}

} // namespace bvlc
