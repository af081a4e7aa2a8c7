#pragma once

#include "gui/app/connectivity.h"
#include "gui/app/link_cell_rules.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/main_window.h"
#include "gui/app/start_up.h"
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
// agreement accepted before, with the Internet reported as available unless a test says otherwise. Its parts
// are found by object name, as a user finds them by caption.
class MainWindowTest : public ::testing::Test {
public: // the helpers serve free functions of the tests too
    void SetUp() override {
        SetInternetQuery([this] { return internet_; });
        StoreAcceptedLicence();
        RecreateWindow();
        QApplication::processEvents();
    }

    // A new window in place of the present one, shown unless told otherwise.
    void RecreateWindow(bool show = true) {
        window_.reset();
        window_ = startMainWindow(LicenceNeverAsked());
        ASSERT_NE(window_, nullptr) << "start-up stopped";
        if (show)
            window_->show();
    }

    void TearDown() override {
        window_.reset();
        SetInternetQuery({});
    }

    MainWindow& window() { return *window_; }
    LinkListModel& model() { return *Child<LinkListModel>("linkListModel"); }
    TLinkGridView& grid() { return *Child<TLinkGridView>("linkGrid"); }
    TLinkStatusBar& statusBar() { return *Child<TLinkStatusBar>("statusBar"); }
    QAction& action(const char* name) { return *Child<QAction>(name); }
    QMenu& menu(const char* name) { return *Child<QMenu>(name); }
    QItemSelectionModel& selection() { return *grid().selectionModel(); }
    // The grid's sorted and filtered view of the list.
    QSortFilterProxyModel& view() { return *Child<QSortFilterProxyModel>("linkFilterProxy"); }
    // The grid's index of a list row.
    QModelIndex ViewIndex(int row, int column = 0) {
        return view().mapFromSource(model().index(row, column));
    }

    template <typename T> T* Child(const char* name) {
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The connectivity timer's tick, with the Internet as given.
    void SetInternet(bool internet) {
        internet_ = internet;
        QMetaObject::invokeMethod(window_.get(), "onConnectivityTick");
    }

    // Adds count links "https://example.com/<i>" (i from 1) as one batch.
    void AddNumberedLinks(int count) {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("https://example.com/%1\n").arg(i);
        window_->addLinksFromText(text);
    }

    // A row's status as a finished probe leaves it.
    void SetResult(int row, std::int32_t result) {
        TLinkItem item = model().rows().at(static_cast<std::size_t>(row));
        item.Result = result;
        ASSERT_TRUE(model().storeResult(row, item));
    }

    // Selects exactly the given rows; the first becomes the current row.
    void SelectRows(std::initializer_list<int> rows) {
        selection().clearSelection();
        bool first = true;
        for (int row : rows) {
            const QModelIndex index = ViewIndex(row);
            const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
            if (first)
                selection().setCurrentIndex(index, flags);
            else
                selection().select(index, flags);
            first = false;
        }
    }

    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& index : selection().selectedRows())
            rows.push_back(view().mapToSource(index).row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStringList Links() const {
        QStringList links;
        for (const TLinkItem& item : window_->findChild<LinkListModel*>()->rows())
            links.append(QString::fromStdString(item.Link));
        return links;
    }

    // Starts a run whose probes wait until `probes` opens; the window is then busy checking.
    void StartHeldRun(const GatedProbes& probes) {
        window_->setProbeServices([&probes] { return probes.Services(); });
        action("checkAction").trigger();
        ASSERT_TRUE(window_->isCheckRunning());
    }

    // Lets a held run end and waits (bounded) for it.
    void FinishHeldRun(GatedProbes& probes) {
        QSignalSpy finished(window_.get(), &MainWindow::checkRunFinished);
        probes.Open();
        ASSERT_TRUE(!window_->isCheckRunning() || finished.wait(20000));
    }

    NetworkTestEnvironment environment_;
    bool internet_ = true;
    std::unique_ptr<MainWindow> window_;
};

} // namespace bvlc::test
