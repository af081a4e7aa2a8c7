#pragma once

#include "core/settings/first_run.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// The licence agreement, in German or English as its own language list says.
namespace bvlc {

class TLicenseForm : public QDialog {
    Q_OBJECT
public:
    explicit TLicenseForm(QWidget* parent = nullptr);

    // Sets caption, labels, buttons and the agreement text for the selected list item.
    void ComboBox1Change();

    // Shows the agreement with `language` preselected. Accepting returns true and sets `language`
    // to the one chosen in the dialog (7 German, 9 English); declining or closing the dialog
    // returns false and leaves `language` alone. Stores nothing; start-up's first-run flow takes
    // it as its licence dialog.
    static bool Ask(int& language, QWidget* parent = nullptr);

    QTextBrowser* RichEdit1;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;
};

// TLicenseForm::Ask as start-up's licence step, centred on the screen (the main window is not shown yet).
TLicenseAgreementDialog LicenseFormDialog();

} // namespace bvlc
