#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The preferences dialog: language, colour style and check time-out.
namespace bvlc {

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    void Make_Ger();
    void Make_Eng();
    // "Dark mode" can be chosen only while the style does not follow the system.
    void CheckBox1Click();

    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QSpinBox* NumberBox1;
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void ApplyTexts(int language);
};

inline constexpr int CheckTimeoutMinimum = 1;
inline constexpr int CheckTimeoutMaximum = 30;

// Shows the dialog filled from the Settings key. On OK it stores "LanguageID", "CheckTimeout",
// "FollowDarkMode" and "ForceDarkMode" and returns the chosen language; Cancel or closing the
// dialog stores nothing and returns empty. The caller then applies language and style.
std::optional<int> RunPreferencesDialog(QWidget* parent, int currentLanguage);

} // namespace bvlc
