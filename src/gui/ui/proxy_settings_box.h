#pragma once

#include "core/settings/interface_language.h"

#include <QGroupBox>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// Preferences' proxy choice: the system's, none, or an HTTP or SOCKS5 proxy with host, port and
// an optional user and password. The password goes into the desktop's secret store (or, where
// none runs, is kept for this session, and the box says so); never into the settings.
namespace bvlc {

class ProxySettingsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ProxySettingsBox(QWidget* parent = nullptr);

    // Fills the fields from the settings, the password from the secret store when a user is set.
    void loadSettings();
    // Stores the choice in the settings and the password in the secret store; a choice without a
    // user, where the loaded one had one, forgets the kept password.
    void storeSettings() const;
    void applyTexts(InterfaceLanguage language);
    // A proxy of its own needs a host.
    bool isComplete() const;

signals:
    void completeChanged(bool complete);

private:
    void onChoiceChanged();
    // Asks the secret store once a user is named, so that the box can say where the password goes.
    void onUserNamed();
    void showStoreNote();

    QComboBox* m_modeBox;
    QLabel* m_hostLabel;
    QLineEdit* m_hostEdit;
    QLabel* m_portLabel;
    QSpinBox* m_portBox;
    QLabel* m_userLabel;
    QLineEdit* m_userEdit;
    QLabel* m_passwordLabel;
    QLineEdit* m_passwordEdit;
    QLabel* m_noteLabel;
    InterfaceLanguage m_language = InterfaceLanguage::English;
    bool m_storeAsked = false;
    bool m_loadedWithUser = false;
    std::optional<QString> m_noStore;
};

} // namespace bvlc
