#include "gui/ui/settings_form.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/ui/language_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bvlc {

namespace {

constexpr std::string_view FollowDarkModeValue = "FollowDarkMode";
constexpr std::string_view ForceDarkModeValue = "ForceDarkMode";
constexpr std::string_view CheckTimeoutValue = "CheckTimeout";
constexpr std::string_view LanguageIdValue = "LanguageID";

int LanguageOfItem(int item) {
    return item == 0 ? LanguageGerman : LanguageEnglish;
}

void LoadSettingsInto(TSettingsForm& form, int currentLanguage) {
    form.ComboBox1->setCurrentIndex(IsGerman(currentLanguage) ? 0 : 1);
    if (IsGerman(currentLanguage))
        form.Make_Ger();
    else
        form.Make_Eng();
    form.CheckBox1->setChecked(RegReadBool(reg::SettingsKey, FollowDarkModeValue));
    form.CheckBox2->setChecked(RegReadBool(reg::SettingsKey, ForceDarkModeValue));
    form.CheckBox1Click();
    // The spin box holds its value within its range: a stored value outside shows as the limit.
    form.NumberBox1->setValue(RegReadInteger(reg::SettingsKey, CheckTimeoutValue));
}

int StoreSettingsFrom(const TSettingsForm& form) {
    const int language = LanguageOfItem(form.ComboBox1->currentIndex());
    RegWriteInteger(reg::SettingsKey, LanguageIdValue, language);
    RegWriteInteger(reg::SettingsKey, CheckTimeoutValue, form.NumberBox1->value());
    RegWriteBool(reg::SettingsKey, FollowDarkModeValue, form.CheckBox1->isChecked());
    RegWriteBool(reg::SettingsKey, ForceDarkModeValue, form.CheckBox2->isChecked());
    return language;
}

} // namespace

TSettingsForm::TSettingsForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      CheckBox1(new QCheckBox(QStringLiteral("Follow Windows dark mode setting"), this)),
      CheckBox2(new QCheckBox(QStringLiteral("Dark mode"), this)), Label1(new QLabel(this)),
      ComboBox1(new QComboBox(this)), Label2(new QLabel(QStringLiteral("Timeout"), this)),
      NumberBox1(new QSpinBox(this)), Label3(new QLabel(QStringLiteral("s"), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)), Button2(new QPushButton(this)) {
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);
    ComboBox1->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    NumberBox1->setRange(CheckTimeoutMinimum, CheckTimeoutMaximum);
    NumberBox1->setValue(10);
    NumberBox1->setAlignment(Qt::AlignRight);
    NumberBox1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    Button1->setDefault(true);
    ApplyTexts(LanguageEnglish);

    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(Label2);
    timeoutRow->addWidget(NumberBox1);
    timeoutRow->addWidget(Label3);
    timeoutRow->addStretch();

    auto* content = new QVBoxLayout;
    content->addWidget(CheckBox1);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(CheckBox2);
    content->addLayout(indented);
    content->addSpacing(12);
    content->addWidget(Label1);
    content->addWidget(ComboBox1);
    content->addSpacing(12);
    content->addLayout(timeoutRow);
    content->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);
    resize(351, 225);

    connect(CheckBox1, &QCheckBox::clicked, this, &TSettingsForm::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSettingsForm::Make_Ger() {
    ApplyTexts(LanguageGerman);
}

void TSettingsForm::Make_Eng() {
    ApplyTexts(LanguageEnglish);
}

void TSettingsForm::CheckBox1Click() {
    CheckBox2->setEnabled(!CheckBox1->isChecked());
}

void TSettingsForm::ApplyTexts(int language) {
    const PreferencesTexts& texts = PreferencesTextsFor(language);
    setWindowTitle(texts.caption.toString());
    Button1->setText(texts.ok.toString());
    Button2->setText(texts.cancel.toString());
    Label1->setText(texts.language.toString());
}

std::optional<int> RunPreferencesDialog(QWidget* parent, int currentLanguage) {
    TSettingsForm form(parent);
    LoadSettingsInto(form, currentLanguage);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return StoreSettingsFrom(form);
}

} // namespace bvlc
