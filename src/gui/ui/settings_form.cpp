#include "gui/ui/settings_form.h"

#include "core/settings/settings_table.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/proxy_settings_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bvlc {

namespace {

// The language list: item 0 is German, item 1 English.
InterfaceLanguage languageOfItem(int item) {
    return item == 0 ? InterfaceLanguage::German : InterfaceLanguage::English;
}

QSpinBox* makeSettingBox(const IntegerSetting& setting, const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(setting.minimum, setting.maximum);
    box->setValue(setting.defaultValue);
    box->setAlignment(Qt::AlignRight);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return box;
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_followDarkModeBox(named(new QCheckBox(this), "followDarkModeBox")),
      m_noLocalNetworkBox(named(new QCheckBox(this), "noLocalNetworkBox")),
      m_forceDarkModeBox(named(new QCheckBox(this), "forceDarkModeBox")),
      m_languageLabel(named(new QLabel(this), "languageLabel")),
      m_languageBox(named(new QComboBox(this), "languageBox")),
      m_timeoutLabel(named(new QLabel(this), "timeoutLabel")),
      m_timeoutBox(makeSettingBox(setting::CheckTimeout, QStringLiteral("timeoutBox"), this)),
      m_linksAtOnceLabel(named(new QLabel(this), "linksAtOnceLabel")),
      m_linksAtOnceBox(makeSettingBox(setting::CheckJobs, QStringLiteral("linksAtOnceBox"), this)),
      m_perHostLabel(named(new QLabel(this), "perHostLabel")),
      m_perHostBox(makeSettingBox(setting::CheckPerHost, QStringLiteral("perHostBox"), this)),
      m_maxWaitLabel(named(new QLabel(this), "maxWaitLabel")),
      m_maxWaitBox(makeSettingBox(setting::CheckMaxWait, QStringLiteral("maxWaitBox"), this)),
      m_maxWaitUnit(new QLabel(this)), m_retriesLabel(named(new QLabel(this), "retriesLabel")),
      m_retriesBox(makeSettingBox(setting::CheckRetries, QStringLiteral("retriesBox"), this)),
      m_hostPauseLabel(named(new QLabel(this), "hostPauseLabel")),
      m_hostPauseBox(makeSettingBox(setting::CheckHostPause, QStringLiteral("hostPauseBox"), this)),
      m_hostPauseUnit(new QLabel(this)), m_proxyBox(new ProxySettingsBox(this)),
      m_okButton(named(new QPushButton(QStringLiteral("OK"), this), "okButton")),
      m_cancelButton(named(new QPushButton(this), "cancelButton")) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setModal(true);
    m_languageBox->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    m_okButton->setDefault(true);
    applyTexts(InterfaceLanguage::English);

    auto* content = new QVBoxLayout;
    content->addWidget(m_followDarkModeBox);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(m_forceDarkModeBox);
    content->addLayout(indented);
    content->addSpacing(12);
    content->addWidget(m_languageLabel);
    content->addWidget(m_languageBox);
    content->addSpacing(12);
    content->addLayout(row({m_timeoutLabel, m_timeoutBox, new QLabel(QStringLiteral("s"), this)}));
    content->addLayout(row({m_linksAtOnceLabel, m_linksAtOnceBox, m_perHostLabel, m_perHostBox}));
    content->addLayout(row({m_maxWaitLabel, m_maxWaitBox, m_maxWaitUnit}));
    content->addLayout(
        row({m_retriesLabel, m_retriesBox, m_hostPauseLabel, m_hostPauseBox, m_hostPauseUnit}));
    content->addWidget(m_noLocalNetworkBox);
    content->addSpacing(12);
    content->addWidget(m_proxyBox);
    content->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);
    resize(460, 440);

    connect(m_followDarkModeBox, &QCheckBox::clicked, this, &PreferencesDialog::onFollowDarkModeToggled);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_proxyBox, &ProxySettingsBox::completeChanged, m_okButton, &QPushButton::setEnabled);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PreferencesDialog::loadSettings(InterfaceLanguage language) {
    m_languageBox->setCurrentIndex(isGerman(language) ? 0 : 1);
    applyTexts(language);
    m_followDarkModeBox->setChecked(readSetting(setting::FollowDarkMode));
    m_forceDarkModeBox->setChecked(readSetting(setting::ForceDarkMode));
    onFollowDarkModeToggled();
    // A stored value outside its range shows, and is stored again, as the nearest limit.
    m_timeoutBox->setValue(readSetting(setting::CheckTimeout));
    m_linksAtOnceBox->setValue(readSetting(setting::CheckJobs));
    m_perHostBox->setValue(readSetting(setting::CheckPerHost));
    m_maxWaitBox->setValue(readSetting(setting::CheckMaxWait));
    m_retriesBox->setValue(readSetting(setting::CheckRetries));
    m_hostPauseBox->setValue(readSetting(setting::CheckHostPause));
    m_noLocalNetworkBox->setChecked(readSetting(setting::NoLocalNetworkRedirects));
    m_proxyBox->loadSettings();
}

InterfaceLanguage PreferencesDialog::storeSettings() const {
    const InterfaceLanguage language = languageOfItem(m_languageBox->currentIndex());
    writeSetting(setting::LanguageId, languageIdOf(language));
    writeSetting(setting::CheckTimeout, m_timeoutBox->value());
    writeSetting(setting::CheckJobs, m_linksAtOnceBox->value());
    writeSetting(setting::CheckPerHost, m_perHostBox->value());
    writeSetting(setting::CheckMaxWait, m_maxWaitBox->value());
    writeSetting(setting::CheckRetries, m_retriesBox->value());
    writeSetting(setting::CheckHostPause, m_hostPauseBox->value());
    writeSetting(setting::FollowDarkMode, m_followDarkModeBox->isChecked());
    writeSetting(setting::ForceDarkMode, m_forceDarkModeBox->isChecked());
    writeSetting(setting::NoLocalNetworkRedirects, m_noLocalNetworkBox->isChecked());
    m_proxyBox->storeSettings();
    return language;
}

void PreferencesDialog::onFollowDarkModeToggled() {
    m_forceDarkModeBox->setEnabled(!m_followDarkModeBox->isChecked());
}

void PreferencesDialog::applyTexts(InterfaceLanguage language) {
    const PreferencesTexts& texts = preferencesTextsFor(language);
    setWindowTitle(texts.caption.toString());
    m_okButton->setText(texts.ok.toString());
    m_cancelButton->setText(texts.cancel.toString());
    m_languageLabel->setText(texts.language.toString());
    m_linksAtOnceLabel->setText(texts.linksAtOnce.toString());
    m_perHostLabel->setText(texts.perHost.toString());
    m_noLocalNetworkBox->setText(texts.noLocalNetwork.toString());
    const WindowWordTexts& words = windowWordTextsFor(language);
    m_followDarkModeBox->setText(words.followDarkMode.toString());
    m_forceDarkModeBox->setText(words.darkMode.toString());
    m_timeoutLabel->setText(words.timeout.toString());
    const HostWaitTexts& waits = hostWaitTextsFor(language);
    m_maxWaitLabel->setText(waits.maxWait.toString());
    m_maxWaitUnit->setText(waits.seconds.toString());
    m_retriesLabel->setText(waits.retries.toString());
    m_hostPauseLabel->setText(waits.hostPause.toString());
    m_hostPauseUnit->setText(waits.seconds.toString());
    m_proxyBox->applyTexts(language);
}

std::optional<InterfaceLanguage> runPreferencesDialog(QWidget* parent, InterfaceLanguage currentLanguage) {
    PreferencesDialog dialog(parent);
    dialog.loadSettings(currentLanguage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.storeSettings();
}

} // namespace bvlc
