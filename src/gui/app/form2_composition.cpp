// The main window's fixed composition: menu, drop zone, grid, status bar, timers.
#include "gui/app/form2.h"

#include "core/platform/maker_site.h"
#include "gui/app/application_events.h"
#include "gui/app/check_run_driver.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"
#include "gui/app/menu_bar_style.h"
#include "gui/ui/corner_mark.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/license_form.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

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

TForm2::TForm2(QWidget* parent) : TForm2(LicenseFormDialog(), parent) {}

TForm2::TForm2(TLicenseAgreementDialog licenseDialog, QWidget* parent)
    : QMainWindow(parent), licenseDialog_(std::move(licenseDialog)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Brantevo Link Checker"));
    setFont(WindowFont());
    setMinimumSize(Scaled(400), Scaled(300));
    CreateMenu();
    CreatePopupMenu();
    CreateDropZone();
    CreateGrid();
    CreateStatusBar();
    CreateTimers();
    resize(Scaled(821), Scaled(474) + menuBar()->sizeHint().height() + StatusBar1->sizeHint().height());
    ApplicationEvents1 = new TApplicationEvents(*this);
    checkRun_ = std::make_unique<TCheckRunDriver>(*this);
    FormCreate();
}

QAction* TForm2::AddMenuCommand(QMenu* menu, const QString& caption, int icon, void (TForm2::*handler)()) {
    QAction* action = menu->addAction(caption);
    if (icon >= 0)
        action->setIcon(MenuIconImageList.Icon(icon));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm2::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    menuBarStyle_ = new TMenuBarStyle();
    menuBarStyle_->setParent(this);
    bar->setStyle(menuBarStyle_);

    File2 = bar->addMenu(QStringLiteral("File"));
    Close1 = AddMenuCommand(File2, QStringLiteral("Close"), -1, &TForm2::Close1Click);

    Edit1 = bar->addMenu(QStringLiteral("Edit"));
    Copy1 = AddMenuCommand(Edit1, QStringLiteral("Copy"), menu_icon::Copy, &TForm2::Copy1Click);
    Paste1 = AddMenuCommand(Edit1, QStringLiteral("Paste"), menu_icon::Paste, &TForm2::Paste1Click);
    Cut1 = AddMenuCommand(Edit1, QStringLiteral("Cut"), menu_icon::Cut, &TForm2::Cut1Click);
    Delete1 = AddMenuCommand(Edit1, QStringLiteral("Delete"), menu_icon::Remove, &TForm2::Delete1Click);
    Openlink1 = AddMenuCommand(Edit1, QStringLiteral("Open link"), menu_icon::Link, &TForm2::Openlink1Click);
    for (QAction* action : {Copy1, Paste1, Cut1, Delete1, Openlink1})
        action->setEnabled(false);

    Settings1 = bar->addMenu(QStringLiteral("Settings"));
    Preferences1 = AddMenuCommand(Settings1, QStringLiteral("Preferences"), -1, &TForm2::Preferences1Click);
    N2 = Settings1->addSeparator();
    Stayontop1 = AddMenuCommand(Settings1, QStringLiteral("Stay on top"), -1, &TForm2::Stayontop1Click);
    Stayontop1->setCheckable(true);

    Help1 = bar->addMenu(QStringLiteral("Help"));
    About1 = AddMenuCommand(Help1, QStringLiteral("About"), -1, &TForm2::About1Click);

    N1 = bar->addAction(QStringLiteral("   "));
    N1->setEnabled(false);
    Check1 = bar->addAction(MenuIconImageList.Icon(menu_icon::CheckDisabled), QStringLiteral("Check"));
    QFont bold = Check1->font();
    bold.setBold(true);
    Check1->setFont(bold);
    Check1->setEnabled(false);
    connect(Check1, &QAction::triggered, this, &TForm2::Check1Click);
}

void TForm2::CreatePopupMenu() {
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    Copy2 = AddMenuCommand(GridPopupMenu, QStringLiteral("Copy"), menu_icon::Copy, &TForm2::Copy1Click);
    Paste2 = AddMenuCommand(GridPopupMenu, QStringLiteral("Paste"), menu_icon::Paste, &TForm2::Paste1Click);
    Cut2 = AddMenuCommand(GridPopupMenu, QStringLiteral("Cut"), menu_icon::Cut, &TForm2::Cut1Click);
    Delete2 =
        AddMenuCommand(GridPopupMenu, QStringLiteral("Delete"), menu_icon::Remove, &TForm2::Delete1Click);
    Openlink2 =
        AddMenuCommand(GridPopupMenu, QStringLiteral("Open link"), menu_icon::Link, &TForm2::Openlink1Click);
    connect(GridPopupMenu, &QMenu::aboutToShow, this, &TForm2::GridPopupMenuPopup);
}

void TForm2::CreateDropZone() {
    DropZone = new TDropZone(this);
    setCentralWidget(DropZone);
    BackSVGIconImage = new TSvgPicture(QStringLiteral(":/icons/watermark_logo.svg"), 4, DropZone);
    BackSVGIconImage->setObjectName(QStringLiteral("BackSVGIconImage"));
    DropZone->FillWith(BackSVGIconImage);
    BackgroundLabel = MakeDropZoneLabel(DropZone, QStringLiteral("BackgroundLabel"), 37);
    BackgroundLabel2 = MakeDropZoneLabel(DropZone, QStringLiteral("BackgroundLabel2"), 23);
    CornerLT = MakeCorner(DropZone, QStringLiteral("CornerLT"), CornerSide::LeftTop);
    CornerRT = MakeCorner(DropZone, QStringLiteral("CornerRT"), CornerSide::RightTop);
    CornerRB = MakeCorner(DropZone, QStringLiteral("CornerRB"), CornerSide::RightBottom);
    CornerLB = MakeCorner(DropZone, QStringLiteral("CornerLB"), CornerSide::LeftBottom);
    connect(DropZone, &TDropZone::resized, this, &TForm2::FormResize);
}

void TForm2::CreateGrid() {
    GridView1 = new TLinkGridView(DropZone);
    GridModel = new TLinkTableModel(*this, LinkList, LinkListIndex, this);
    GridView1->setModel(GridModel);
    GridView1->setItemDelegate(new TLinkCellDelegate(LinkStatusImageList, HostSupportedImageList, GridView1));
    GridView1->hide();
    DropZone->FillWith(GridView1);
    connect(GridView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TForm2::UpdateEditCommands);
    connect(GridView1, &TLinkGridView::keyDown, this, &TForm2::GridView1KeyDown);
    connect(GridView1, &QAbstractItemView::doubleClicked, this, &TForm2::GridView1DblClick);
    connect(GridView1, &QWidget::customContextMenuRequested, this, &TForm2::ShowGridPopupMenu);
}

void TForm2::CreateStatusBar() {
    StatusBar1 = new TLinkStatusBar(StatusBarIconImageList, this);
    setStatusBar(StatusBar1);
    const QString host = QString::fromUtf8(MakerHost.data(), static_cast<qsizetype>(MakerHost.size()));
    StatusBar1->Panel2()->setText(QStringLiteral("Freeware by ") + host);
    StatusBar1->Panel2()->setToolTip(host);
    StatusBar1->Panel1()->hintText = [this] { return InternetHintText(); };
    connect(StatusBar1->Panel2(), &TMakerNoticePanel::clicked, this, &TForm2::StatusBar1NoticeClick);
}

void TForm2::CreateTimers() {
    ConnectionCheckTimer.setInterval(10000);
    connect(&ConnectionCheckTimer, &QTimer::timeout, this, &TForm2::ConnectionCheckTimerTimer);
    ConnectionCheckTimer.start();
    CornerStartTimer.setInterval(50);
    connect(&CornerStartTimer, &QTimer::timeout, this, &TForm2::CornerStartTimerTimer);
}

} // namespace bvlc
