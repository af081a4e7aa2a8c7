#include "gui/ui/settings_form.h"

#include "core/settings/settings_table.h"
#include "gui/ui/language_tables.h"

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
TInterfaceLanguage LanguageOfItem(int item) {
    return item == 0 ? TInterfaceLanguage::German : TInterfaceLanguage::English;
}

QSpinBox* MakeSettingBox(const TIntegerSetting& setting, const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(setting.minimum, setting.maximum);
    box->setValue(setting.defaultValue);
    box->setAlignment(Qt::AlignRight);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return box;
}

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      followDarkModeBox_(Named(new QCheckBox(this), "followDarkModeBox")),
      noLocalNetworkBox_(Named(new QCheckBox(this), "noLocalNetworkBox")),
      forceDarkModeBox_(Named(new QCheckBox(this), "forceDarkModeBox")),
      languageLabel_(Named(new QLabel(this), "languageLabel")),
      languageBox_(Named(new QComboBox(this), "languageBox")),
      timeoutLabel_(Named(new QLabel(this), "timeoutLabel")),
      timeoutBox_(MakeSettingBox(setting::CheckTimeout, QStringLiteral("timeoutBox"), this)),
      linksAtOnceLabel_(Named(new QLabel(this), "linksAtOnceLabel")),
      linksAtOnceBox_(MakeSettingBox(setting::CheckJobs, QStringLiteral("linksAtOnceBox"), this)),
      perHostLabel_(Named(new QLabel(this), "perHostLabel")),
      perHostBox_(MakeSettingBox(setting::CheckPerHost, QStringLiteral("perHostBox"), this)),
      okButton_(Named(new QPushButton(QStringLiteral("OK"), this), "okButton")),
      cancelButton_(Named(new QPushButton(this), "cancelButton")) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setModal(true);
    languageBox_->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    okButton_->setDefault(true);
    applyTexts(TInterfaceLanguage::English);

    auto* content = new QVBoxLayout;
    content->addWidget(followDarkModeBox_);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(forceDarkModeBox_);
    content->addLayout(indented);
    content->addSpacing(12);
    content->addWidget(languageLabel_);
    content->addWidget(languageBox_);
    content->addSpacing(12);
    content->addLayout(Row({timeoutLabel_, timeoutBox_, new QLabel(QStringLiteral("s"), this)}));
    content->addLayout(Row({linksAtOnceLabel_, linksAtOnceBox_, perHostLabel_, perHostBox_}));
    content->addWidget(noLocalNetworkBox_);
    content->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);
    resize(380, 280);

    connect(followDarkModeBox_, &QCheckBox::clicked, this, &PreferencesDialog::onFollowDarkModeToggled);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void PreferencesDialog::loadSettings(TInterfaceLanguage language) {
    languageBox_->setCurrentIndex(IsGerman(language) ? 0 : 1);
    applyTexts(language);
    followDarkModeBox_->setChecked(ReadSetting(setting::FollowDarkMode));
    forceDarkModeBox_->setChecked(ReadSetting(setting::ForceDarkMode));
    onFollowDarkModeToggled();
    // A stored value outside its range shows, and is stored again, as the nearest limit.
    timeoutBox_->setValue(ReadSetting(setting::CheckTimeout));
    linksAtOnceBox_->setValue(ReadSetting(setting::CheckJobs));
    perHostBox_->setValue(ReadSetting(setting::CheckPerHost));
    noLocalNetworkBox_->setChecked(ReadSetting(setting::NoLocalNetworkRedirects));
}

TInterfaceLanguage PreferencesDialog::storeSettings() const {
    const TInterfaceLanguage language = LanguageOfItem(languageBox_->currentIndex());
    WriteSetting(setting::LanguageId, LanguageIdOf(language));
    WriteSetting(setting::CheckTimeout, timeoutBox_->value());
    WriteSetting(setting::CheckJobs, linksAtOnceBox_->value());
    WriteSetting(setting::CheckPerHost, perHostBox_->value());
    WriteSetting(setting::FollowDarkMode, followDarkModeBox_->isChecked());
    WriteSetting(setting::ForceDarkMode, forceDarkModeBox_->isChecked());
    WriteSetting(setting::NoLocalNetworkRedirects, noLocalNetworkBox_->isChecked());
    return language;
}

void PreferencesDialog::onFollowDarkModeToggled() {
    forceDarkModeBox_->setEnabled(!followDarkModeBox_->isChecked());
}

void PreferencesDialog::applyTexts(TInterfaceLanguage language) {
    const PreferencesTexts& texts = PreferencesTextsFor(language);
    setWindowTitle(texts.caption.toString());
    okButton_->setText(texts.ok.toString());
    cancelButton_->setText(texts.cancel.toString());
    languageLabel_->setText(texts.language.toString());
    linksAtOnceLabel_->setText(texts.linksAtOnce.toString());
    perHostLabel_->setText(texts.perHost.toString());
    noLocalNetworkBox_->setText(texts.noLocalNetwork.toString());
    const WindowWordTexts& words = WindowWordTextsFor(language);
    followDarkModeBox_->setText(words.followDarkMode.toString());
    forceDarkModeBox_->setText(words.darkMode.toString());
    timeoutLabel_->setText(words.timeout.toString());
}

std::optional<TInterfaceLanguage> RunPreferencesDialog(QWidget* parent, TInterfaceLanguage currentLanguage) {
    PreferencesDialog dialog(parent);
    dialog.loadSettings(currentLanguage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.storeSettings();
}

} // namespace bvlc
