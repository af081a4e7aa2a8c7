#include "gui/ui/proxy_settings_box.h"

#include "core/settings/proxy_setting.h"
#include "core/settings/settings_table.h"
#include "gui/ui/proxy_password.h"
#include "gui/ui/proxy_texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace bvlc {

namespace {

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The choice list follows ProxyMode's order.
ProxyMode modeOfItem(int item) {
    return static_cast<ProxyMode>(std::clamp(item, 0, static_cast<int>(ProxyMode::Socks5)));
}

} // namespace

ProxySettingsBox::ProxySettingsBox(QWidget* parent)
    : QGroupBox(parent), m_modeBox(named(new QComboBox(this), "proxyModeBox")), m_hostLabel(new QLabel(this)),
      m_hostEdit(named(new QLineEdit(this), "proxyHostEdit")), m_portLabel(new QLabel(this)),
      m_portBox(named(new QSpinBox(this), "proxyPortBox")), m_userLabel(new QLabel(this)),
      m_userEdit(named(new QLineEdit(this), "proxyUserEdit")), m_passwordLabel(new QLabel(this)),
      m_passwordEdit(named(new QLineEdit(this), "proxyPasswordEdit")),
      m_noteLabel(named(new QLabel(this), "proxyNoteLabel")) {
    setObjectName(QStringLiteral("proxyBox"));
    m_modeBox->addItems({QString(), QString(), QString(), QString()});
    m_portBox->setRange(setting::ProxyPort.minimum, setting::ProxyPort.maximum);
    m_portBox->setValue(setting::ProxyPort.defaultValue);
    m_portBox->setAlignment(Qt::AlignRight);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_noteLabel->setWordWrap(true);
    m_hostLabel->setBuddy(m_hostEdit);
    m_portLabel->setBuddy(m_portBox);
    m_userLabel->setBuddy(m_userEdit);
    m_passwordLabel->setBuddy(m_passwordEdit);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_modeBox, 0, 0, 1, 4);
    grid->addWidget(m_hostLabel, 1, 0);
    grid->addWidget(m_hostEdit, 1, 1);
    grid->addWidget(m_portLabel, 1, 2);
    grid->addWidget(m_portBox, 1, 3);
    grid->addWidget(m_userLabel, 2, 0);
    grid->addWidget(m_userEdit, 2, 1);
    grid->addWidget(m_passwordLabel, 2, 2);
    grid->addWidget(m_passwordEdit, 2, 3);
    grid->addWidget(m_noteLabel, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    applyTexts(m_language);
    onChoiceChanged();

    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &ProxySettingsBox::onChoiceChanged);
    connect(m_hostEdit, &QLineEdit::textChanged, this, [this] { emit completeChanged(isComplete()); });
    connect(m_userEdit, &QLineEdit::editingFinished, this, &ProxySettingsBox::onUserNamed);
}

void ProxySettingsBox::loadSettings() {
    const ProxySetting proxy = readProxySetting();
    m_modeBox->setCurrentIndex(static_cast<int>(proxy.mode));
    m_hostEdit->setText(QString::fromStdString(proxy.host));
    m_portBox->setValue(proxy.port);
    m_userEdit->setText(QString::fromStdString(proxy.user));
    m_loadedWithUser = !proxySchemeOf(proxy.mode).empty() && !proxy.user.empty();
    if (m_loadedWithUser) {
        const ProxyPasswordRead kept = readProxyPassword();
        m_passwordEdit->setText(kept.password);
        m_noStore = kept.noStore;
        m_storeAsked = true;
    }
    showStoreNote();
    onChoiceChanged();
}

void ProxySettingsBox::storeSettings() const {
    const ProxySetting proxy{modeOfItem(m_modeBox->currentIndex()),
                             m_hostEdit->text().trimmed().toStdString(), m_portBox->value(),
                             m_userEdit->text().toStdString()};
    writeProxySetting(proxy);
    if (!proxySchemeOf(proxy.mode).empty() && !proxy.user.empty())
        keepProxyPassword(m_passwordEdit->text());
    else if (m_loadedWithUser)
        keepProxyPassword(QString());
}

bool ProxySettingsBox::isComplete() const {
    return proxySchemeOf(modeOfItem(m_modeBox->currentIndex())).empty() ||
           !m_hostEdit->text().trimmed().isEmpty();
}

void ProxySettingsBox::applyTexts(InterfaceLanguage language) {
    m_language = language;
    const ProxyTexts& texts = proxyTextsFor(language);
    setTitle(texts.proxy.toString());
    const QStringView modes[] = {texts.system, texts.none, texts.http, texts.socks5};
    for (int item = 0; item < 4; ++item)
        m_modeBox->setItemText(item, modes[item].toString());
    m_hostLabel->setText(texts.host.toString());
    m_portLabel->setText(texts.port.toString());
    m_userLabel->setText(texts.user.toString());
    m_passwordLabel->setText(texts.password.toString());
    showStoreNote();
}

void ProxySettingsBox::onChoiceChanged() {
    const bool ownProxy = !proxySchemeOf(modeOfItem(m_modeBox->currentIndex())).empty();
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_hostLabel, m_hostEdit, m_portLabel, m_portBox, m_userLabel,
                                         m_userEdit, m_passwordLabel, m_passwordEdit, m_noteLabel})
        field->setEnabled(ownProxy);
    emit completeChanged(isComplete());
}

void ProxySettingsBox::onUserNamed() {
    if (m_storeAsked || m_userEdit->text().isEmpty())
        return;
    m_storeAsked = true;
    const ProxyPasswordRead kept = readProxyPassword();
    m_noStore = kept.noStore;
    if (m_passwordEdit->text().isEmpty())
        m_passwordEdit->setText(kept.password);
    showStoreNote();
}

void ProxySettingsBox::showStoreNote() {
    const ProxyTexts& texts = proxyTextsFor(m_language);
    m_noteLabel->setText((m_noStore ? texts.noSecretStore : texts.inSecretStore).toString());
    m_noteLabel->setToolTip(m_noStore.value_or(QString()));
}

} // namespace bvlc
