// The window's named lists: the side panel, making, renaming and deleting lists, showing another,
// sending rows from one to another and their schedules.
#include "gui/app/window/main_window.h"

#include "core/log/log.h"
#include "core/results/kept_list_file.h"
#include "core/results/store_rows_added.h"
#include "core/settings/settings_table.h"
#include "core/settings/tray_closing.h"
#include "gui/app/desktop/desktop_notifier.h"
#include "gui/app/desktop/tray_presence.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_edit.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/list_panel.h"
#include "gui/app/list/list_scheduler.h"
#include "gui/app/list/results_keeper.h"
#include "gui/app/list/row_drag.h"
#include "gui/app/list/rows_move_edit.h"
#include "gui/app/list/watched_lists.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/list_texts.h"
#include "gui/ui/stay_on_top.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>
#include <QUndoStack>

#include <numeric>

namespace bvlc {

namespace {

// Status bar messages from these methods stay for ten seconds, long enough to read a refusal that
// has no dialog of its own.
constexpr int ListMessageMs = 10000;
// Handed to the store reads and changes below. They are called straight from the window's methods,
// so a longer wait would also keep the window from answering for longer.
constexpr std::chrono::milliseconds SendWait{2000};

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString listName(const WatchedList& list) {
    return QString::fromStdString(list.name);
}

// The rows a store took: they follow the ones it held, in the order given.
std::vector<std::string> addedLinks(const RowsAdded& added) {
    std::vector<std::string> links;
    // With 7 rows held after the call and 2 of them new, this reads indexes 5 and 6; with none new
    // it reads nothing. The count must not exceed the number of rows, as the unsigned subtraction
    // would wrap.
    for (std::size_t i = added.rows.size() - added.added; i < added.rows.size(); ++i)
        links.push_back(added.rows[i].link);
    return links;
}

} // namespace

// Builds the parts behind the lists and connects them. The watched lists come first, because the
// scheduler takes a reference to them and the connections below use them. The link model must
// exist before this call, while the grid need not: its dragging is set up separately in
// letRowsBeDragged. The objects get the window, or a menu of the window, as parent and so are
// destroyed with it.
void MainWindow::createListParts() {
    m_watchedLists = new WatchedLists(toPath(m_dataFolder), this);
    m_listPanel = new ListPanel(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_listPanel);
    m_addListAction = makeAction("addListAction", -1, &MainWindow::askNewList);
    m_renameListAction = makeAction("renameListAction", -1, &MainWindow::askRenameList);
    m_deleteListAction = new QAction(this);
    m_deleteListAction->setObjectName(QStringLiteral("deleteListAction"));
    // The index is looked up when the action fires, not when it is connected, so the command meets
    // the list shown at that moment.
    connect(m_deleteListAction, &QAction::triggered, this,
            [this] { deleteListAt(static_cast<int>(m_watchedLists->shown())); });
    m_scheduleMenu = new QMenu(this);
    m_scheduleMenu->setObjectName(QStringLiteral("scheduleMenu"));
    auto* schedules = new QActionGroup(m_scheduleMenu);
    for (const ListSchedule schedule : AllListSchedules) {
        QAction* choice = m_scheduleMenu->addAction(QString());
        // Spaces in the schedule's word become underscores, so a word of the form "a b" gives the
        // object name "schedule_a_b".
        choice->setObjectName(
            QStringLiteral("schedule_") +
            QString::fromLatin1(listScheduleWord(schedule)).replace(QLatin1Char(' '), QLatin1Char('_')));
        choice->setCheckable(true);
        // The schedule travels with the action as a number; the menu compares it with the shown
        // list's schedule to decide which choice gets the tick.
        choice->setData(static_cast<int>(schedule));
        schedules->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, schedule] { setListSchedule(static_cast<int>(m_watchedLists->shown()), schedule); });
    }
    m_moveRowsMenu = new QMenu(this);
    m_moveRowsMenu->setObjectName(QStringLiteral("moveRowsMenu"));
    m_copyRowsMenu = new QMenu(this);
    m_copyRowsMenu->setObjectName(QStringLiteral("copyRowsMenu"));
    // Both menus are filled at the moment they open, so they follow lists added, renamed, deleted
    // or shown since the last time.
    connect(m_moveRowsMenu, &QMenu::aboutToShow, this, [this] { fillRowsToMenu(m_moveRowsMenu, true); });
    connect(m_copyRowsMenu, &QMenu::aboutToShow, this, [this] { fillRowsToMenu(m_copyRowsMenu, false); });
    m_listsMenu = new QMenu(this);
    m_listsMenu->setObjectName(QStringLiteral("listsMenu"));
    m_listsMenu->addActions({m_addListAction, m_renameListAction, m_deleteListAction});
    m_listsMenu->addSeparator();
    m_listsMenu->addMenu(m_scheduleMenu);
    m_listsMenu->addSeparator();
    m_listsMenu->addMenu(m_moveRowsMenu);
    m_listsMenu->addMenu(m_copyRowsMenu);
    // The states are worked out on each opening, since they depend on the running check, the
    // number of lists and the selection, which change while the menu is closed.
    connect(m_listsMenu, &QMenu::aboutToShow, this, [this] {
        const bool idle = !isCheckRunning();
        for (QAction* action : {m_addListAction, m_renameListAction, m_deleteListAction})
            action->setEnabled(idle && m_watchedLists->isKept());
        // Replaces what the loop has just set for this action: deleting needs a second list to
        // fall back on, the same condition deleteListAt tests again.
        m_deleteListAction->setEnabled(idle && m_watchedLists->count() > 1);
        const bool others = m_watchedLists->count() > 1 && !selectedRows().empty();
        // Moving takes rows out of the shown list and so waits for the end of a check; copying
        // leaves them in place and stays possible during one.
        m_moveRowsMenu->setEnabled(others && idle);
        m_copyRowsMenu->setEnabled(others);
        const ListSchedule current = m_watchedLists->at(m_watchedLists->shown()).schedule;
        for (QAction* choice : m_scheduleMenu->actions())
            choice->setChecked(choice->data().toInt() == static_cast<int>(current));
    });
    connect(m_listPanel, &ListPanel::listChosen, this, [this](int index) { showListAt(index); });
    connect(m_listPanel, &ListPanel::menuRequested, this, &MainWindow::showListsMenu);
    connect(m_listPanel, &ListPanel::rowsDropped, this, &MainWindow::sendDroppedRows);
    connect(m_watchedLists, &WatchedLists::changed, this, &MainWindow::showListNames);
    // The model's counts belong to whichever list is shown when they change. showListAt therefore
    // switches the shown index before it opens the other store, so that the counts of the loaded
    // rows are not booked on the list being left.
    connect(m_links, &LinkListModel::summaryChanged, this,
            [this] { m_watchedLists->setSummary(m_watchedLists->shown(), m_links->summary()); });

    // What the scheduler may ask of the window: the shown rows, whether a check runs, whether
    // there is a connection, and to start a check of chosen rows. The lambdas capture the window,
    // which as parent outlives the scheduler's use of them.
    ListScheduler::Window window;
    window.shownRows = m_links;
    window.isChecking = [this] { return isCheckRunning(); };
    window.isOnline = [this] { return m_internet; };
    window.checkShown = [this](std::vector<bool> chosen) { return startCheck(std::move(chosen)); };
    m_scheduler = new ListScheduler(*m_watchedLists, std::move(window), this);
    // A check started through checkShown runs as an ordinary check of the window, so the scheduler
    // learns of its end by this signal.
    connect(this, &MainWindow::checkRunFinished, m_scheduler, &ListScheduler::onWindowCheckEnded);
    m_notifier = new DesktopNotifier({}, this);
    connect(m_scheduler, &ListScheduler::scheduledCheckEnded, this, &MainWindow::tellScheduledNews);
    connect(m_notifier, &DesktopNotifier::opened, this, &MainWindow::showNoticeSubject);
    m_tray = new TrayPresence(this);
    connect(m_tray, &TrayPresence::showWindowRequested, this, &MainWindow::bringToFront);
    connect(m_tray, &TrayPresence::quitRequested, this, &MainWindow::quitProgram);
}

// Selected rows dragged from the grid onto another list in the side panel (sendDroppedRows).
void MainWindow::letRowsBeDragged() {
    // The grid calls this for the drag data. An empty selection gives a null pointer, so there is
    // nothing to drag. The data carries links and not row numbers; sendDroppedRows looks the rows
    // up again by link.
    m_grid->setRowDrag([this]() -> std::unique_ptr<QMimeData> {
        const std::vector<int> rows = selectedRows();
        return rows.empty() ? nullptr : makeRowDrag(m_links->linksAt(rows));
    });
    // Sets the starting state here, because showListNames passes over the grid as long as there is
    // none.
    m_grid->setRowDragEnabled(m_watchedLists->count() > 1);
}

// Decides for closeEvent whether closing only hides the window, and does the hiding itself. True
// means the close event is to be ignored; false lets the close go on. It may ask the user and
// store the answer, so it is more than a query and must not be called just to find out the state.
bool MainWindow::staysInTray() {
    const auto scheduled = [this] {
        for (std::size_t i = 0; i < m_watchedLists->count(); ++i) {
            if (m_watchedLists->at(i).schedule != ListSchedule::Off)
                return true;
        }
        return false;
    };
    const auto answer = static_cast<TrayClosing>(readSetting(setting::CloseToTray));
    // The tray is asked about only with a schedule to keep (see tray_presence.h).
    const bool keepsSchedules = !m_quitting && scheduled();
    CloseOutcome outcome =
        closeOutcome(keepsSchedules && isTrayAvailable(), keepsSchedules, m_quitting, answer);
    if (outcome == CloseOutcome::Ask) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Brantevo Link Checker"),
                             listTextsFor(m_language).trayQuestion.toString(),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("trayQuestion"));
        question.setDefaultButton(QMessageBox::Yes);
        const bool stay = question.exec() == QMessageBox::Yes;
        // The answer is written for either button, and the next close reads it back through the
        // same setting.
        writeSetting(setting::CloseToTray,
                     static_cast<std::int32_t>(stay ? TrayClosing::StayInTray : TrayClosing::Quit));
        outcome = stay ? CloseOutcome::HideToTray : CloseOutcome::Close;
    }
    if (outcome != CloseOutcome::HideToTray)
        return false;
    // The rest of closeEvent is skipped when the window hides, so the placement and the pending
    // results are saved here, while the window is still visible.
    savePlacement();
    flushResults();
    hide();
    m_inTray = true;
    return true;
}

// The flag has to hold only during close(), which delivers the close event before it returns;
// staysInTray reads it there and lets the window go despite any schedules. Clearing it afterwards
// keeps a later close from being taken for a quit.
void MainWindow::quitProgram() {
    m_quitting = true;
    close();
    m_quitting = false;
}

// A notice only for what the user does not see: nothing while the window is in front with that list.
void MainWindow::tellScheduledNews(const ScheduledCheckNews& news) {
    // The index is tested first because at() is called with it below; news for an index beyond the
    // lists is dropped.
    if (news.list >= m_watchedLists->count() || (isActiveWindow() && news.list == m_watchedLists->shown()))
        return;
    const std::string name = m_watchedLists->at(news.list).name;
    const std::optional<DesktopNotice> notice =
        listNotice({name, news.newlyDead.size(), news.backOnline.size()}, noticeWordsFor(m_language));
    if (!notice)
        return;
    NoticeSubject subject{QString::fromStdString(name), {}};
    // The links to select are the newly dead ones if there are any, otherwise those back online.
    // With 2 newly dead and 3 back, the notice counts both groups, but its action selects only the
    // 2.
    for (const std::string& link : news.newlyDead.empty() ? news.backOnline : news.newlyDead)
        subject.links.append(QString::fromStdString(link));
    m_notifier->send(*notice, listTextsFor(m_language).noticeShow.toString(), subject);
}

// The notice's action: the window comes to the front on that list with those rows selected.
void MainWindow::showNoticeSubject(const NoticeSubject& subject) {
    // The list is found by name, as its index may have shifted between the notice and the click.
    // If it was renamed or deleted meanwhile, the window still comes to the front, but no other
    // list is shown and no rows are selected.
    const std::optional<std::size_t> list = m_watchedLists->catalogue().find(subject.listName.toStdString());
    bringToFront();
    // showListAt also fails while a check of another list runs; selecting then would pick rows of
    // the wrong list.
    if (!list || !showListAt(static_cast<int>(*list)))
        return;
    const QSet<QString> wanted(subject.links.begin(), subject.links.end());
    selectShownRows(
        [&wanted](const LinkItem& item) { return wanted.contains(QString::fromStdString(item.link)); });
}

void MainWindow::applyListsLanguage() {
    const ListTexts& texts = listTextsFor(m_language);
    m_listsMenu->setTitle(texts.listsMenu.toString());
    m_listPanel->setWindowTitle(texts.panelTitle.toString());
    m_addListAction->setText(texts.addList.toString());
    m_renameListAction->setText(texts.renameList.toString());
    m_deleteListAction->setText(texts.deleteList.toString());
    m_scheduleMenu->setTitle(texts.scheduleMenu.toString());
    // Captions and menu actions are paired by position alone. The array must keep the order and
    // the length of AllListSchedules, from which the actions were made; a new schedule needs its
    // caption here at the same place.
    const QStringView captions[] = {texts.scheduleOff, texts.scheduleEvery6Hours, texts.scheduleDaily,
                                    texts.scheduleWeekly};
    const QList<QAction*> choices = m_scheduleMenu->actions();
    for (qsizetype i = 0; i < choices.size(); ++i)
        choices[i]->setText(captions[i].toString());
    m_moveRowsMenu->setTitle(texts.moveRowsTo.toString());
    m_copyRowsMenu->setTitle(texts.copyRowsTo.toString());
    m_tray->setCaptions(QStringLiteral("Brantevo Link Checker"), texts.trayShow.toString(),
                        desktopTextsFor(m_language).quit.toString());
    // The summaries in the panel are sentences in the interface language as well, so the entries
    // are built anew.
    showListNames();
}

// Rebuilds everything that displays the lists from the watched lists: the panel's entries, the
// tray's states, the panel's visibility and whether rows can be dragged. It runs on each change
// signal and is also called directly, so it must work before the grid exists and with a single
// list.
void MainWindow::showListNames() {
    const ListTexts& texts = listTextsFor(m_language);
    std::vector<ListPanel::Entry> entries;
    for (std::size_t i = 0; i < m_watchedLists->count(); ++i) {
        const SummaryCounts& counts = m_watchedLists->summaryOf(i);
        entries.push_back(
            {listName(m_watchedLists->at(i)),
             texts.listSummary.toString().arg(counts.ok).arg(counts.dead).arg(counts.unchecked)});
    }
    m_listPanel->showLists(entries, static_cast<int>(m_watchedLists->shown()));
    QStringList states;
    bool watching = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        states.append(entries[i].name + QStringLiteral(": ") + entries[i].summary);
        // One list with a schedule is enough for the tray to be told that something is being
        // watched.
        watching = watching || m_watchedLists->at(i).schedule != ListSchedule::Off;
    }
    m_tray->showStates(states, watching);
    // One list needs no chooser: the window looks as it did before there were several.
    m_listPanel->setVisible(entries.size() > 1);
    if (m_grid != nullptr)
        m_grid->setRowDragEnabled(entries.size() > 1);
}

void MainWindow::showListsMenu(const QPoint& position) {
    m_listsMenu->popup(position);
}

// Makes another list the shown one and returns whether the wanted list is shown afterwards. Asking
// for the list already shown succeeds at once, even during a check; that lets callers use the
// result as "the rows on screen are now those of this list".
bool MainWindow::showListAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_watchedLists->count())
        return false;
    const auto wanted = static_cast<std::size_t>(index);
    if (wanted == m_watchedLists->shown())
        return true;
    if (isCheckRunning()) {
        m_statusBar->showMessage(listTextsFor(m_language).listBusy.toString(), ListMessageMs);
        // The panel has already moved its selection to the clicked entry, although the switch is
        // refused.
        showListNames(); // the panel goes back to the list shown
        return false;
    }
    // Pending results are written while the keeper still has the old list's store open; after
    // open() below they would have no place to go.
    flushResults();
    // A check of the wanted list out of sight ends before the window opens that list's store and
    // takes over its rows.
    m_scheduler->stopUnseen(wanted);
    // The edits of one list are not undone in another.
    m_undoStack->clear();
    // The last counts are noted for the list being left, whose index shown() still returns. After
    // the next line it returns the new one.
    m_watchedLists->setSummary(m_watchedLists->shown(), m_links->summary());
    m_watchedLists->show(wanted);
    const std::filesystem::path file = m_watchedLists->storePath(wanted);
    if (!file.empty())
        tellStoreStart(m_keeper->open(file, {}));
    showListNames();
    return true;
}

// Returns true if there was a problem and it was told, so callers stop on true. A new enumerator
// without a case here would count as a problem but show a blank message.
bool MainWindow::tellNameProblem(ListNameProblem problem, const QString& name) {
    const ListTexts& texts = listTextsFor(m_language);
    QString told;
    switch (problem) {
    case ListNameProblem::None:
        return false;
    case ListNameProblem::Empty:
        told = texts.nameEmpty.toString();
        break;
    case ListNameProblem::TooLong:
        told = texts.nameTooLong.toString().arg(MaxListNameLength);
        break;
    case ListNameProblem::Unprintable:
        told = texts.nameUnprintable.toString();
        break;
    case ListNameProblem::Taken:
        told = texts.nameTaken.toString().arg(name.trimmed());
        break;
    }
    m_statusBar->showMessage(told, ListMessageMs);
    return true;
}

// Adds a list and switches to it at once. A running check is refused before anything is added,
// because showListAt would refuse the switch and leave the new list made but not shown.
bool MainWindow::addNamedList(const QString& name) {
    if (isCheckRunning() || !m_watchedLists->isKept())
        return false;
    const ListCatalogue::Adding adding = m_watchedLists->add(name.toStdString());
    // A missing index without a name problem also counts as failure; the cast below needs an
    // index.
    if (tellNameProblem(adding.problem, name) || !adding.index)
        return false;
    return showListAt(static_cast<int>(*adding.index));
}

bool MainWindow::renameListAt(int index, const QString& name) {
    if (index < 0)
        return false;
    // tellNameProblem returns true for a problem, hence the negation: true here means the list has
    // its new name.
    return !tellNameProblem(m_watchedLists->rename(static_cast<std::size_t>(index), name.toStdString()),
                            name);
}

void MainWindow::askNewList() {
    const ListTexts& texts = listTextsFor(m_language);
    // Proposes the first free numbered name, starting one past the number of lists. With two lists
    // it tries 3; if a list already has that name, it tries 4, and so on.
    int number = static_cast<int>(m_watchedLists->count()) + 1;
    while (m_watchedLists->catalogue().find(texts.newList.toString().arg(number).toStdString()))
        ++number;
    bool ok = false;
    QString name;
    {
        // The inner block ends the suspension as soon as the dialog is closed, before the list is
        // made and shown.
        const TopmostSuspender suspended(*this);
        name = QInputDialog::getText(this, texts.addCaption.toString(), texts.nameLabel.toString(),
                                     QLineEdit::Normal, texts.newList.toString().arg(number), &ok);
    }
    if (ok)
        addNamedList(name);
}

void MainWindow::askRenameList() {
    const ListTexts& texts = listTextsFor(m_language);
    // The index is taken before the dialog opens, so the name offered and the list renamed belong
    // together.
    const std::size_t shown = m_watchedLists->shown();
    bool ok = false;
    QString name;
    {
        const TopmostSuspender suspended(*this);
        name = QInputDialog::getText(this, texts.renameCaption.toString(), texts.nameLabel.toString(),
                                     QLineEdit::Normal, listName(m_watchedLists->at(shown)), &ok);
    }
    if (ok)
        renameListAt(static_cast<int>(shown), name);
}

// Deletes a list, after a question if asked to, and returns whether it is gone. The last remaining
// list cannot be deleted, since the window must have one to show. The order is stop, switch away,
// remove, tell the scheduler; a failure at the switch or the removal ends the method there.
bool MainWindow::deleteListAt(int index, bool ask) {
    const std::size_t count = m_watchedLists->count();
    if (index < 0 || static_cast<std::size_t>(index) >= count || count < 2 || isCheckRunning())
        return false;
    const auto doomed = static_cast<std::size_t>(index);
    if (ask) {
        const ListTexts& texts = listTextsFor(m_language);
        // The shown list is counted from the model, the others from their noted summary.
        const qint64 links = doomed == m_watchedLists->shown() ? m_links->rowCount()
                                                               : m_watchedLists->summaryOf(doomed).total();
        QMessageBox question(
            QMessageBox::Question, texts.deleteList.toString().remove(QLatin1Char('&')),
            texts.deleteQuestion.toString().arg(listName(m_watchedLists->at(doomed))).arg(links),
            QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("deleteListQuestion"));
        question.setDefaultButton(QMessageBox::No);
        const TopmostSuspender suspended(*this);
        if (question.exec() != QMessageBox::Yes)
            return false;
    }
    // Comes after the question, because events are still handled while the dialog is open and a
    // scheduled check of this list could have started meanwhile.
    m_scheduler->stopUnseen(doomed);
    // The store of the shown list is still open: another list is shown before it goes.
    if (doomed == m_watchedLists->shown() &&
        !showListAt(index == static_cast<int>(count) - 1 ? index - 1 : index + 1))
        return false;
    if (!m_watchedLists->remove(doomed))
        return false;
    // Told only after the removal has succeeded; the lists behind the removed one have then moved
    // up by one index.
    m_scheduler->onListRemoved(doomed);
    return true;
}

void MainWindow::fillRowsToMenu(QMenu* menu, bool move) {
    // Clearing also deletes the actions the menu made at its last opening, and their connections
    // with them.
    menu->clear();
    for (std::size_t i = 0; i < m_watchedLists->count(); ++i) {
        if (i == m_watchedLists->shown())
            continue;
        QAction* target = menu->addAction(listName(m_watchedLists->at(i)));
        target->setObjectName((move ? QStringLiteral("moveRowsTo_") : QStringLiteral("copyRowsTo_")) +
                              QString::number(i));
        // The list's index is captured by value. It stays right because the menu is filled again
        // each time it opens.
        connect(target, &QAction::triggered, this,
                [this, i, move] { sendSelectedRowsTo(static_cast<int>(i), move); });
    }
}

bool MainWindow::sendSelectedRowsTo(int index, bool move) {
    return sendRowsTo(index, selectedRows(), move);
}

// Sends rows of the shown list to another one, the common path for the menus and for drag and
// drop. The target's store takes the rows first; only then does a move take them out of the shown
// list, so a failed store leaves both lists as they were. The row numbers must be valid for the
// model, as they are not checked here.
bool MainWindow::sendRowsTo(int index, const std::vector<int>& rows, bool move) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_watchedLists->count() ||
        static_cast<std::size_t>(index) == m_watchedLists->shown() || rows.empty())
        return false;
    const ListTexts& texts = listTextsFor(m_language);
    if (move && isCheckRunning()) {
        m_statusBar->showMessage(texts.listBusy.toString(), ListMessageMs);
        return false;
    }
    const auto target = static_cast<std::size_t>(index);
    // The rows are copied out, because the edit pushed below takes them out of the model.
    std::vector<LinkItem> items;
    items.reserve(rows.size());
    for (const int row : rows)
        items.push_back(m_links->rows()[static_cast<std::size_t>(row)]);
    const std::filesystem::path store = m_watchedLists->storePath(target);
    const std::optional<RowsAdded> added = putRowsIntoList(store, items);
    if (!added)
        return false;
    if (move) {
        RowsMoveEdit::Target other;
        // The edit keeps the target's store path and not its index, as lists may be deleted before
        // an undo or redo. An empty optional tells the edit that the rows could not be put back.
        other.add = [this,
                     store](const std::vector<LinkItem>& again) -> std::optional<std::vector<std::string>> {
            const std::optional<RowsAdded> back = putRowsIntoList(store, again);
            if (!back)
                return std::nullopt;
            return addedLinks(*back);
        };
        other.remove = [this, store](const std::vector<std::string>& links) {
            return takeRowsOutOfList(store, links);
        };
        // Gathered before the push, while the rows are still in the model. The shared pointer
        // keeps the checks alive as long as the edit's callback, which gives them back to the rows
        // after an undo.
        auto checks = std::make_shared<const std::vector<LinkChecks>>(checksForUndo(items));
        // Pushing runs the edit's redo at once. It is given only the links the target really took:
        // of 5 rows sent with 2 already there, it gets 3, so an undo does not remove the 2 the
        // target held before.
        m_undoStack->push(new RowsMoveEdit(*m_links, rows, addedLinks(*added), std::move(other),
                                           [this, checks](const std::vector<int>& back) {
                                               restoreChecksOfRows(back, *checks);
                                               selectRows(back);
                                           }));
    }
    const QString name = listName(m_watchedLists->at(target));
    QString message = (move ? texts.rowsMoved : texts.rowsCopied).toString().arg(added->added).arg(name);
    if (added->already > 0)
        message += texts.rowsAlreadyThere.toString().arg(added->already);
    m_statusBar->showMessage(message, ListMessageMs);
    return true;
}

bool MainWindow::sendDroppedRows(int index, const QStringList& links, bool copy) {
    const QSet<QString> dropped(links.begin(), links.end());
    // Looked up by link, since row numbers may have changed after the drag began. Links no longer
    // in the list drop out; if none is left, sendRowsTo returns false.
    const std::vector<int> rows = m_links->rowsWhere(
        [&dropped](const LinkItem& item) { return dropped.contains(QString::fromStdString(item.link)); });
    return sendRowsTo(index, rows, !copy);
}

// The list is named by its store, which stays its own while lists around it come and go.
std::optional<std::size_t> MainWindow::listOfStore(const std::filesystem::path& store) const {
    for (std::size_t i = 0; i < m_watchedLists->count(); ++i) {
        if (i != m_watchedLists->shown() && m_watchedLists->storePath(i) == store)
            return i;
    }
    return std::nullopt;
}

// Adds rows to a list that is not shown, by way of its store. It serves both the first sending and
// the edit's callback, so it finds the list anew each time and returns nothing if it is gone or is
// now the shown one.
std::optional<RowsAdded> MainWindow::putRowsIntoList(const std::filesystem::path& store,
                                                     const std::vector<LinkItem>& items) {
    const std::optional<std::size_t> target = listOfStore(store);
    if (!target)
        return std::nullopt;
    m_scheduler->stopUnseen(*target);
    RowsAdded added = addRowsToStore(store, items, SendWait, checksOfShownRows(items));
    // Two results are told apart: without the rows the call fails, while missing check histories
    // are only logged and the rows count as sent.
    if (!added.step.ok()) {
        m_statusBar->showMessage(
            listTextsFor(m_language)
                .rowsNotAdded.toString()
                .arg(listName(m_watchedLists->at(*target)), QString::fromStdString(added.step.detail)),
            ListMessageMs);
        return std::nullopt;
    }
    if (!added.checksStep.ok())
        logWarning("The rows went into " + store.string() +
                   " with their last check alone: " + added.checksStep.detail);
    // The watched lists hold their own view of the rows, which must follow the store; this also
    // applies after a removal.
    m_watchedLists->setRows(*target, added.rows);
    return added;
}

// The counterpart of putRowsIntoList, used by the move's edit. False means the rows are still in
// the other list, and the reason has been shown.
bool MainWindow::takeRowsOutOfList(const std::filesystem::path& store,
                                   const std::vector<std::string>& links) {
    const std::optional<std::size_t> target = listOfStore(store);
    if (!target)
        return true; // a deleted list holds nothing any more
    m_scheduler->stopUnseen(*target);
    const ResultsStore::Reading left = removeRowsFromStore(store, links, SendWait);
    if (!left.step.ok()) {
        m_statusBar->showMessage(
            listTextsFor(m_language)
                .rowsNotTakenBack.toString()
                .arg(listName(m_watchedLists->at(*target)), QString::fromStdString(left.step.detail)),
            ListMessageMs);
        return false;
    }
    std::vector<LinkItem> rows;
    rows.reserve(left.rows.size());
    for (const StoredRow& row : left.rows)
        rows.push_back(row.item);
    m_watchedLists->setRows(*target, rows);
    return true;
}

void MainWindow::setListSchedule(int index, ListSchedule schedule) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_watchedLists->count())
        return;
    const auto list = static_cast<std::size_t>(index);
    m_watchedLists->setSchedule(list, schedule);
    // The shown list's rows come from the model, which may be ahead of the store; another list is
    // read again from its store. Both happen before the due lists are looked for, so the scheduler
    // starts from current rows.
    if (list == m_watchedLists->shown())
        m_watchedLists->setRows(list, m_links->rows());
    else
        m_watchedLists->reread(list);
    m_scheduler->checkDueLists();
}

// Adds the rows of another results store to the end of the shown list, leaving out links the list
// already has. The return value says that the file was read, not that rows arrived: a file with
// nothing new also gives true.
bool MainWindow::takeResultsFrom(const QString& path) {
    if (isCheckRunning() || path.isEmpty())
        return false;
    const ListTexts& texts = listTextsFor(m_language);
    const ResultsStore::Reading reading = readStoreRows(toPath(path), SendWait);
    if (!reading.step.ok()) {
        m_statusBar->showMessage(
            texts.resultsNotRead.toString().arg(path, QString::fromStdString(reading.step.detail)),
            ListMessageMs);
        return false;
    }
    std::vector<LinkItem> items;
    // Filled in step with the items, so the links, the items and the row numbers below share one
    // order.
    std::vector<std::string> taken;
    std::size_t already = 0;
    for (const StoredRow& row : reading.rows) {
        if (m_links->contains(QString::fromStdString(row.item.link))) {
            ++already;
        } else {
            items.push_back(row.item);
            taken.push_back(row.item.link);
        }
    }
    // The rows bring their stories along; one that cannot be read leaves them their last check.
    const std::vector<LinkChecks> checks = readStoreChecks(toPath(path), taken, SendWait).links;
    const int first = m_links->rowCount();
    // Counted before the items are moved into the model, after which the vector can no longer be
    // asked for its size.
    const auto count = static_cast<int>(items.size());
    std::vector<int> rows(items.size());
    // The new rows follow the existing ones: with 10 rows held and 3 arriving, the numbers are 10,
    // 11 and 12.
    std::iota(rows.begin(), rows.end(), first);
    if (count > 0 && m_links->putBackRows(rows, std::move(items))) {
        m_undoStack->push(LinkListEdit::arrival(*m_links, first, count,
                                                [this](const std::vector<int>& back) { selectRows(back); }));
        // The checks are given to row numbers, so the rows must already be in the model.
        restoreChecksOfRows(rows, checks);
    }
    QString message = texts.resultsTaken.toString().arg(count).arg(path);
    if (already > 0)
        message += texts.rowsAlreadyThere.toString().arg(already);
    m_statusBar->showMessage(message, ListMessageMs);
    return true;
}

} // namespace bvlc
