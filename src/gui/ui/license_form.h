#pragma once

#include "core/settings/first_run.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// The licence agreement, in German or English as its own language list says. It can be enlarged;
// its fields carry object names, so tests reach them by name.
namespace bvlc {

class LicenceDialog : public QDialog {
    Q_OBJECT
public:
    explicit LicenceDialog(QWidget* parent = nullptr);

    // Shows the agreement with `preselected` chosen. Accepting returns the language chosen in the
    // dialog; declining or closing the dialog returns nothing. Stores nothing; start-up's
    // first-run flow takes it as its licence dialog.
    static std::optional<TInterfaceLanguage> Ask(TInterfaceLanguage preselected, QWidget* parent = nullptr);

    TInterfaceLanguage chosenLanguage() const;
    void setChosenLanguage(TInterfaceLanguage language);

private:
    // Sets caption, labels, buttons and the agreement text for the selected list item.
    void onLanguageChosen();

    QTextBrowser* agreementText_;
    QLabel* languageLabel_;
    QComboBox* languageBox_;
    QPushButton* acceptButton_;
    QPushButton* declineButton_;
};

// LicenceDialog::Ask as start-up's licence step, centred on the screen (the main window is not shown yet).
TLicenseAgreementDialog LicenseFormDialog();

} // namespace bvlc
