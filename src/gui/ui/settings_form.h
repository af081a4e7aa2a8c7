#pragma once

#include "core/settings/interface_language.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace bvlc {
class ProxySettingsBox;
}

// The preferences dialog: language, colour style, check time-out, how many links are checked at
// once, how long and how often a throttling or failing host is asked again, and the proxy. Its fields carry
// object names, so tests and the window reach them by name.
namespace bvlc {

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    // Fills the fields from the settings table and shows the texts of `language`.
    void loadSettings(InterfaceLanguage language);
    // Stores every field in the settings table; returns the chosen language.
    InterfaceLanguage storeSettings() const;

private:
    void applyTexts(InterfaceLanguage language);
    // "Dark mode" can be chosen only while the style does not follow the system.
    void onFollowDarkModeToggled();

    QCheckBox* m_followDarkModeBox;
    QCheckBox* m_noLocalNetworkBox;
    QCheckBox* m_forceDarkModeBox;
    QLabel* m_languageLabel;
    QComboBox* m_languageBox;
    QLabel* m_timeoutLabel;
    QSpinBox* m_timeoutBox;
    QLabel* m_linksAtOnceLabel;
    QSpinBox* m_linksAtOnceBox;
    QLabel* m_perHostLabel;
    QSpinBox* m_perHostBox;
    QLabel* m_maxWaitLabel;
    QSpinBox* m_maxWaitBox;
    QLabel* m_maxWaitUnit;
    QLabel* m_retriesLabel;
    QSpinBox* m_retriesBox;
    QLabel* m_hostPauseLabel;
    QSpinBox* m_hostPauseBox;
    QLabel* m_hostPauseUnit;
    ProxySettingsBox* m_proxyBox;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

// Shows the dialog filled from the settings. On OK it stores "LanguageID", "CheckTimeout",
// "CheckJobs", "CheckPerHost", "CheckMaxWait", "CheckRetries", "CheckHostPause", "FollowDarkMode",
// "ForceDarkMode" and the proxy (its password in the secret store) and returns the chosen
// language; Cancel or closing the dialog stores nothing and returns empty. The caller then applies
// language and style.
std::optional<InterfaceLanguage> runPreferencesDialog(QWidget* parent, InterfaceLanguage currentLanguage);

} // namespace bvlc
