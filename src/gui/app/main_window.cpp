// The main window's composition and its part of start-up: showing what start-up found.
#include "gui/app/main_window.h"

#include "core/platform/data_folder.h"
#include "core/settings/settings_table.h"
#include "gui/app/application_keys.h"
#include "gui/app/check_controller.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_cell_rules.h"
#include "gui/app/link_filter_proxy.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/menu_bar_style.h"
#include "gui/app/results_keeper.h"
#include "gui/ui/corner_mark.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/update_notifier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QUndoStack>

#include <utility>

namespace bvlc {

namespace {

// Design sizes are for 144 pixels per inch; Qt's device-independent pixels are 96 per inch.
constexpr int Scaled(int designPixels) {
    return designPixels * 2 / 3;
}

QFont WindowFont() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Segoe UI"), font.family()});
    font.setPixelSize(Scaled(18));
    return font;
}

QLabel* MakeDropZoneLabel(QWidget* parent, const QString& name, int designHeight) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(Scaled(designHeight) * 3 / 4);
    label->setFont(font);
    label->setFixedHeight(Scaled(designHeight));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Inactive, QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

TCornerMark* MakeCorner(QWidget* parent, const QString& name, CornerSide side) {
    auto* corner = new TCornerMark(side, parent);
    corner->setObjectName(name);
    corner->setFixedSize(Scaled(60), Scaled(60));
    corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    return corner;
}

} // namespace

MainWindow::MainWindow(ProgramStart start, QWidget* parent)
    : QMainWindow(parent), language_(start.language), versionId_(start.versionId),
      versionText_(std::move(start.versionText)), dataFolder_(std::move(start.dataFolder)),
      dataBlock_(start.dataBlock) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Brantevo Link Checker"));
    setFont(WindowFont());
    setMinimumSize(Scaled(400), Scaled(300));
    links_ = new LinkListModel(this);
    view_ = new LinkFilterProxy(*links_, this);
    undoStack_ = new QUndoStack(this);
    undoStack_->setObjectName(QStringLiteral("undoStack"));
    fileIntake_ =
        new FileIntake([this](std::vector<FileText> files) { takeFileTexts(std::move(files)); }, this);
    checker_ = new CheckController(*links_, this);
    keeper_ = new ResultsKeeper(
        *links_, [this] { return isCheckRunning(); }, this);
    createActions();
    createWorkplaceActions();
    createResultsActions();
    createMenus();
    createFilterBar();
    createDropZone();
    createGrid();
    createStatusBar();
    createTimers();
    setUpDesktopKeys();
    resize(defaultSize());
    applicationKeys_ = new ApplicationKeys([this] { copyLinks(); }, [this] { pasteLinks(); }, this);
    connect(checker_, &CheckController::rowStarted, this, &MainWindow::onRowStarted);
    connect(checker_, &CheckController::progressChanged, this, &MainWindow::onCheckProgress);
    connect(checker_, &CheckController::runFinished, this, &MainWindow::onCheckFinished);
    connect(links_, &LinkListModel::summaryChanged, this, &MainWindow::showSummary);
    connect(checker_, &CheckController::resultStored, keeper_, &ResultsKeeper::keepRow);
    // A results store that cannot be written is told as any failed save of the list.
    connect(keeper_, &ResultsKeeper::writeFailed, this,
            [this](const QString& detail) { tellListSave({detail.toStdString()}); });
    connect(keeper_, &ResultsKeeper::writeRecovered, this, [this] { tellListSave({}); });
    showStart(start.skippedHosterRules);
}

// Without a stored placement: wide enough for a long link beside its status words, and tall
// enough for more than 20 rows, still fitting a 1280 × 800 screen with its panels.
QSize MainWindow::defaultSize() const {
    constexpr int ShownRows = 22;
    const int gridHeight = grid_->horizontalHeader()->height() +
                           ShownRows * grid_->verticalHeader()->defaultSectionSize() +
                           2 * grid_->frameWidth();
    return {Scaled(1380), gridHeight + menuBar()->sizeHint().height() + statusBar_->sizeHint().height()};
}

// ---- start-up

// Each step may rely on every step before it.
void MainWindow::showStart(const std::vector<std::string>& skippedHosterRules) {
    updateInternetState();
    setWindowTitle(QStringLiteral("Brantevo Link Checker ") + versionText_);
    applySettings();
    setUpCorners();
    applyTheme();
    applyLanguage();
    restoreGridColumns();
    tellSkippedHosterRules(skippedHosterRules);
    restoreResults();
}

void MainWindow::applySettings() {
    const QSignalBlocker quiet(followCheckedRowAction_);
    followCheckedRowAction_->setChecked(ReadSetting(setting::FollowCheckedRow));
    showCheckTimeout();
}

void MainWindow::tellSkippedHosterRules(const std::vector<std::string>& skipped) {
    if (skipped.empty())
        return;
    const QString prefix = IsGerman(language_) ? QStringLiteral("Hoster-Regeln übersprungen: ")
                                               : QStringLiteral("Hoster rules skipped: ");
    statusBar_->showMessage(prefix + QString::fromStdString(skipped.front()));
}

void MainWindow::setUpCorners() {
    corners_ = std::make_unique<TCornerObj>(
        CornerMarks{cornerTopLeft_, cornerTopRight_, cornerBottomRight_, cornerBottomLeft_});
    corners_->SetSize(clientSize());
    corners_->SetColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    corners_->SetOpacity(180);
    corners_->SetVisible(true);
}

void MainWindow::startUpdateCheck() {
    // Without a data folder the file has no place: nothing is written into the current directory.
    const std::string updateFile = UpdateFilePathIn(dataFolder_.toStdString());
    updateNotifier_ = std::make_unique<TUpdateNotifier>(this, DefaultUpdateCheckSettings(
                                                                  updateFile, versionId_, dataBlock_,
                                                                  [this] { return IsGerman(language_); },
                                                                  [this] { return statusBar_->height(); }));
    updateNotifier_->setParent(this);
    updateNotifier_->setObjectName(QStringLiteral("updateNotifier"));
    updateNotifier_->DownloadUpdateInfo();
}

// ---- composition

// The platform's own keys, shown in the menus. Ctrl+C and Ctrl+V also reach Copy and Paste from
// the program's other windows (ApplicationKeys).
void MainWindow::setStandardShortcuts() {
    // Platforms without a key of their own for Quit get the common one.
    const QKeySequence quit(QKeySequence::Quit);
    closeAction_->setShortcut(quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit);
    copyAction_->setShortcut(QKeySequence::Copy);
    pasteAction_->setShortcut(QKeySequence::Paste);
    cutAction_->setShortcut(QKeySequence::Cut);
    deleteAction_->setShortcut(QKeySequence::Delete);
    selectAllAction_->setShortcut(QKeySequence::SelectAll);
}

QAction* MainWindow::makeAction(const char* name, int icon, void (MainWindow::*handler)()) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    if (icon >= 0)
        action->setIcon(icons_.MenuIconImageList.Icon(icon));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::createActions() {
    closeAction_ = new QAction(this);
    closeAction_->setObjectName(QStringLiteral("closeAction"));
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    copyAction_ = makeAction("copyAction", menu_icon::Copy, &MainWindow::copyLinks);
    pasteAction_ = makeAction("pasteAction", menu_icon::Paste, &MainWindow::pasteLinks);
    cutAction_ = makeAction("cutAction", menu_icon::Cut, &MainWindow::cutLinks);
    deleteAction_ = makeAction("deleteAction", menu_icon::Remove, &MainWindow::deleteLinks);
    openLinkAction_ = makeAction("openLinkAction", menu_icon::Link, &MainWindow::openLink);
    selectAllAction_ = makeAction("selectAllAction", -1, &MainWindow::selectAllLinks);
    for (QAction* action :
         {copyAction_, pasteAction_, cutAction_, deleteAction_, openLinkAction_, selectAllAction_})
        action->setEnabled(false);
    setStandardShortcuts();
    preferencesAction_ = makeAction("preferencesAction", -1, &MainWindow::showPreferences);
    stayOnTopAction_ = new QAction(this);
    stayOnTopAction_->setObjectName(QStringLiteral("stayOnTopAction"));
    stayOnTopAction_->setCheckable(true);
    connect(stayOnTopAction_, &QAction::toggled, this, &MainWindow::onStayOnTopToggled);
    aboutAction_ = makeAction("aboutAction", -1, &MainWindow::showAbout);
    checkAction_ = makeAction("checkAction", menu_icon::CheckDisabled, &MainWindow::checkLinks);
    QFont bold = checkAction_->font();
    bold.setBold(true);
    checkAction_->setFont(bold);
    checkAction_->setEnabled(false);
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    menuBarStyle_ = new TMenuBarStyle();
    menuBarStyle_->setParent(this);
    bar->setStyle(menuBarStyle_);
    const auto addMenu = [bar](const char* name) {
        QMenu* menu = bar->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    fileMenu_ = addMenu("fileMenu");
    fileMenu_->addActions({newListAction_, openResultsAction_, exportAction_});
    fileMenu_->addSeparator();
    fileMenu_->addAction(closeAction_);
    editMenu_ = addMenu("editMenu");
    editMenu_->addActions({undoAction_, redoAction_});
    editMenu_->addSeparator();
    editMenu_->addActions({copyAction_, pasteAction_, cutAction_, deleteAction_, openLinkAction_});
    editMenu_->addSeparator();
    editMenu_->addAction(selectAllAction_);
    editMenu_->addActions({selectDeadAction_, selectNotOkAction_, removeDeadAction_, copyOkAction_});
    settingsMenu_ = addMenu("settingsMenu");
    settingsMenu_->addAction(preferencesAction_);
    settingsMenu_->addSeparator();
    settingsMenu_->addActions({stayOnTopAction_, followCheckedRowAction_});
    helpMenu_ = addMenu("helpMenu");
    helpMenu_->addAction(aboutAction_);
    menuGapAction_ = bar->addAction(QStringLiteral("   "));
    menuGapAction_->setObjectName(QStringLiteral("menuGap"));
    menuGapAction_->setEnabled(false);
    bar->addAction(checkAction_);
    checkAgainMenuAction_ = bar->addMenu(checkAgainMenu_);
    bar->addAction(stopAction_);

    // The grid's pop-up menu shows the Edit menu's own actions.
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("gridMenu"));
    gridMenu_->addActions(editMenu_->actions());
    gridMenu_->addSeparator();
    gridMenu_->addAction(checkAgainSelectedAction_);
}

void MainWindow::createDropZone() {
    dropZone_ = new TDropZone(this);
    setCentralWidget(dropZone_);
    watermark_ = new TSvgPicture(QStringLiteral(":/icons/watermark_logo.svg"), 4, dropZone_);
    watermark_->setObjectName(QStringLiteral("watermark"));
    dropZone_->FillWith(watermark_);
    dropZoneCaption_ = MakeDropZoneLabel(dropZone_, QStringLiteral("dropZoneCaption"), 37);
    dropZoneHint_ = MakeDropZoneLabel(dropZone_, QStringLiteral("dropZoneHint"), 23);
    cornerTopLeft_ = MakeCorner(dropZone_, QStringLiteral("cornerTopLeft"), CornerSide::LeftTop);
    cornerTopRight_ = MakeCorner(dropZone_, QStringLiteral("cornerTopRight"), CornerSide::RightTop);
    cornerBottomRight_ = MakeCorner(dropZone_, QStringLiteral("cornerBottomRight"), CornerSide::RightBottom);
    cornerBottomLeft_ = MakeCorner(dropZone_, QStringLiteral("cornerBottomLeft"), CornerSide::LeftBottom);
    connect(dropZone_, &TDropZone::resized, this, &MainWindow::placeDropZoneCaptions);
}

void MainWindow::createGrid() {
    grid_ = new TLinkGridView(dropZone_);
    grid_->setModel(view_);
    // No sort at first: the grid shows the list's own order until a header is clicked.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->setSortingEnabled(true);
    grid_->setItemDelegate(
        new TLinkCellDelegate(icons_.LinkStatusImageList, icons_.HostSupportedImageList, grid_));
    grid_->hide();
    dropZone_->FillWith(grid_);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateEditCommands);
    connect(grid_, &TLinkGridView::keyDown, this, &MainWindow::onGridKey);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &MainWindow::openLink);
    connect(grid_, &QWidget::customContextMenuRequested, this, &MainWindow::showGridMenu);
    connect(links_, &QAbstractItemModel::rowsInserted, this, &MainWindow::onListChanged);
    connect(links_, &QAbstractItemModel::rowsRemoved, this, &MainWindow::onListChanged);
    connect(links_, &QAbstractItemModel::modelReset, this, &MainWindow::onListChanged);
}

void MainWindow::createStatusBar() {
    statusBar_ = new TLinkStatusBar(icons_.StatusBarIconImageList, this);
    setStatusBar(statusBar_);
    statusBar_->ObserveLinkList(*links_);
    statusBar_->ObserveShownRows(*view_);
    statusBar_->Connectivity()->hintText = [this] { return internetHint(); };
    connect(statusBar_->MakerNotice(), &TMakerNoticePanel::clicked, this, &MainWindow::onMakerNoticeClicked);
}

void MainWindow::createTimers() {
    // Children by name for the tests; as members they are gone before the window's children are.
    connectivityTimer_.setParent(this);
    connectivityTimer_.setObjectName(QStringLiteral("connectivityTimer"));
    connectivityTimer_.setInterval(10000);
    connect(&connectivityTimer_, &QTimer::timeout, this, &MainWindow::onConnectivityTick);
    connectivityTimer_.start();
    cornerTimer_.setParent(this);
    cornerTimer_.setObjectName(QStringLiteral("cornerTimer"));
    cornerTimer_.setInterval(50);
    connect(&cornerTimer_, &QTimer::timeout, this, &MainWindow::onCornerTick);
    // "3 min ago" moves on by itself.
    checkedAgesTimer_.setParent(this);
    checkedAgesTimer_.setObjectName(QStringLiteral("checkedAgesTimer"));
    checkedAgesTimer_.setInterval(60000);
    connect(&checkedAgesTimer_, &QTimer::timeout, links_, &LinkListModel::refreshCheckedAges);
    checkedAgesTimer_.start();
}

// ---- tear-down

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::shutDown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    corners_.reset();
    delete checker_; // cuts off probes still out, before the list goes
    checker_ = nullptr;
    flushResults();
    checkedAgesTimer_.stop();
    setAcceptDrops(false);
    connectivityTimer_.stop();
    cornerTimer_.stop();
    updateNotifier_.reset(); // stops a download still under way
    delete applicationKeys_;
    applicationKeys_ = nullptr;
    // Emptied as it goes, the undo stack would still report to the window.
    undoStack_->disconnect(this);
    QGuiApplication::clipboard()->disconnect(this);
    // The view goes before the rows it shows.
    grid_->setModel(nullptr);
}

} // namespace bvlc
