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
    static std::optional<InterfaceLanguage> ask(InterfaceLanguage preselected, QWidget* parent = nullptr);

    InterfaceLanguage chosenLanguage() const;
    void setChosenLanguage(InterfaceLanguage language);

private:
    // Sets caption, labels, buttons and the agreement text for the selected list item.
    void onLanguageChosen();

    QTextBrowser* m_agreementText;
    QLabel* m_languageLabel;
    QComboBox* m_languageBox;
    QPushButton* m_acceptButton;
    QPushButton* m_declineButton;
};

// LicenceDialog::ask as start-up's licence step, centred on the screen (the main window is not shown yet).
LicenseAgreementDialog licenseFormDialog();

} // namespace bvlc
