#pragma once

#include "core/settings/interface_language.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The preferences dialog: language, colour style, check time-out and how many links are checked at
// once. Its fields carry object names, so tests and the window reach them by name.
namespace bvlc {

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    // Fills the fields from the settings table and shows the texts of `language`.
    void loadSettings(TInterfaceLanguage language);
    // Stores every field in the settings table; returns the chosen language.
    TInterfaceLanguage storeSettings() const;

private:
    void applyTexts(TInterfaceLanguage language);
    // "Dark mode" can be chosen only while the style does not follow the system.
    void onFollowDarkModeToggled();

    QCheckBox* followDarkModeBox_;
    QCheckBox* noLocalNetworkBox_;
    QCheckBox* forceDarkModeBox_;
    QLabel* languageLabel_;
    QComboBox* languageBox_;
    QLabel* timeoutLabel_;
    QSpinBox* timeoutBox_;
    QLabel* linksAtOnceLabel_;
    QSpinBox* linksAtOnceBox_;
    QLabel* perHostLabel_;
    QSpinBox* perHostBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// Shows the dialog filled from the settings. On OK it stores "LanguageID", "CheckTimeout",
// "CheckJobs", "CheckPerHost", "FollowDarkMode" and "ForceDarkMode" and returns the chosen
// language; Cancel or closing the dialog stores nothing and returns empty. The caller then applies
// language and style.
std::optional<TInterfaceLanguage> RunPreferencesDialog(QWidget* parent, TInterfaceLanguage currentLanguage);

} // namespace bvlc
