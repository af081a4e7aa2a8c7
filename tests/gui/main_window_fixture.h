#pragma once

#include "gui/app/desktop/connectivity.h"
#include "gui/app/list/link_cell_rules.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "gui/support/accepted_licence.h"
#include "gui/support/gated_probes.h"
#include "support/network_isolation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace bvlc::test {

// A real main window, made by the program's start-up, in its own temporary HOME and XDG folders, its licence
// agreement accepted before, with the internet reported as available unless a test says otherwise. Its parts
// are found by object name, as a user finds them by caption.
class MainWindowTest : public ::testing::Test {
public: // the helpers serve free functions of the tests too
    void SetUp() override {
        setInternetQuery([this] { return m_internet; });
        storeAcceptedLicence();
        recreateWindow();
        QApplication::processEvents();
    }

    // A new window in place of the present one, shown unless told otherwise.
    void recreateWindow(bool show = true) {
        m_window.reset();
        m_window = startMainWindow(licenceNeverAsked());
        ASSERT_NE(m_window, nullptr) << "start-up stopped";
        if (show)
            m_window->show();
    }

    void TearDown() override {
        m_window.reset();
        setInternetQuery({});
    }

    MainWindow& window() { return *m_window; }
    LinkListModel& model() { return *child<LinkListModel>("linkListModel"); }
    LinkGridView& grid() { return *child<LinkGridView>("linkGrid"); }
    LinkStatusBar& statusBar() { return *child<LinkStatusBar>("statusBar"); }
    QAction& action(const char* name) { return *child<QAction>(name); }
    QMenu& menu(const char* name) { return *child<QMenu>(name); }
    QItemSelectionModel& selection() { return *grid().selectionModel(); }
    // The grid's sorted and filtered view of the list.
    QSortFilterProxyModel& view() { return *child<QSortFilterProxyModel>("linkFilterProxy"); }
    // The grid's index of a list row.
    QModelIndex viewIndex(int row, int column = 0) {
        return view().mapFromSource(model().index(row, column));
    }

    template <typename T> T* child(const char* name) {
        T* child = m_window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The connectivity timer's tick, with the internet as given.
    void setInternet(bool internet) {
        m_internet = internet;
        QMetaObject::invokeMethod(m_window.get(), "onConnectivityTick");
    }

    // Adds count links "https://example.com/<i>" (i from 1) as one batch.
    void addNumberedLinks(int count) {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("https://example.com/%1\n").arg(i);
        m_window->addLinksFromText(text);
    }

    // A row's status as a finished probe leaves it.
    // Five links with the results 200, 404, unchecked, 503, 404.
    void addCheckedLinks() {
        addNumberedLinks(5);
        setResult(0, 200);
        setResult(1, 404);
        setResult(3, 503);
        setResult(4, 404);
    }
    void setResult(int row, std::int32_t result) {
        LinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.result = result;
        ASSERT_TRUE(model().storeResult(row, item));
    }

    // Selects exactly the given rows; the first becomes the current row.
    void selectRows(std::initializer_list<int> rows) {
        selection().clearSelection();
        bool first = true;
        for (int row : rows) {
            const QModelIndex index = viewIndex(row);
            const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
            if (first)
                selection().setCurrentIndex(index, flags);
            else
                selection().select(index, flags);
            first = false;
        }
    }

    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& index : selection().selectedRows())
            rows.push_back(view().mapToSource(index).row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStringList links() const {
        QStringList links;
        for (const LinkItem& item : m_window->findChild<LinkListModel*>()->rows())
            links.append(QString::fromStdString(item.link));
        return links;
    }

    // Starts a run whose probes wait until `probes` opens; the window is then busy checking.
    void startHeldRun(const GatedProbes& probes) {
        m_window->setProbeServices([&probes] { return probes.services(); });
        action("checkAction").trigger();
        ASSERT_TRUE(m_window->isCheckRunning());
    }

    // Lets a held run end and waits (bounded) for it.
    void finishHeldRun(GatedProbes& probes) {
        QSignalSpy finished(m_window.get(), &MainWindow::checkRunFinished);
        probes.open();
        ASSERT_TRUE(!m_window->isCheckRunning() || finished.wait(20000));
    }

    NetworkTestEnvironment m_environment;
    bool m_internet = true;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace bvlc::test
