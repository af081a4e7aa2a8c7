#pragma once

#include "gui/app/connectivity.h"
#include "gui/app/form2.h"
#include "gui/app/link_cell_rules.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"
#include "gui/support/accepted_licence.h"
#include "support/network_isolation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <memory>

namespace bvlc::test {

// A real main window in its own temporary HOME and XDG folders, its licence agreement accepted
// before, with the Internet reported as available unless a test says otherwise.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetInternetQuery([this] { return internet_; });
        StoreAcceptedLicence();
        RecreateForm();
        QApplication::processEvents();
    }

    // A new window in place of the present one, shown.
    void RecreateForm() {
        form_.reset();
        form_ = std::make_unique<TForm2>(LicenceNeverAsked());
        form_->show();
    }

    void TearDown() override {
        form_.reset();
        SetInternetQuery({});
    }

    TForm2& form() { return *form_; }
    TLinkTableModel& model() { return *form_->GridModel; }
    QItemSelectionModel& selection() { return *form_->GridView1->selectionModel(); }

    void SetInternet(bool internet) {
        internet_ = internet;
        form_->UpdateInternetState();
    }

    // Adds count links "https://example.com/<i>" (i from 1) as one batch.
    void AddNumberedLinks(int count) {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("https://example.com/%1\n").arg(i);
        form_->AddLinksFromText(text);
    }

    // Selects exactly the given rows; the first becomes the focused row.
    void SelectRows(std::initializer_list<int> rows) {
        selection().clearSelection();
        bool first = true;
        for (int row : rows) {
            const QModelIndex index = model().index(row, 0);
            const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
            if (first)
                selection().setCurrentIndex(index, flags);
            else
                selection().select(index, flags);
            first = false;
        }
    }

    std::vector<int> SelectedRows() const { return form_->SelectedRows(); }

    QStringList Links() const {
        QStringList links;
        for (const TLinkItem& item : form_->LinkList)
            links.append(QString::fromStdString(item.Link));
        return links;
    }

    NetworkTestEnvironment environment_;
    bool internet_ = true;
    std::unique_ptr<TForm2> form_;
};

} // namespace bvlc::test
