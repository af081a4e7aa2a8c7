#pragma once

#include <QStringView>

#include <string_view>

// Every interface text that differs between German and English, as data. The language number is
// a Windows primary language id: 7 is German, every other number English.
namespace bvlc {

inline constexpr int LanguageGerman = 7;
inline constexpr int LanguageEnglish = 9;

constexpr bool IsGerman(int language) {
    return language == LanguageGerman;
}

// Texts the main window shows as hints at run time.
struct MainWindowHintTexts {
    QStringView internetAvailable;
    QStringView internetNotAvailable;
    QStringView timedOut;
    QStringView linkIsOk;
    QStringView linkIsDead;
    QStringView serverError;
    QStringView supported;
    QStringView unsupported;
    QStringView unknownSupport;
};

// Captions of the main menu, the grid's pop-up menu and the drop zone.
struct MainWindowCaptions {
    QStringView file;
    QStringView close;
    QStringView edit;
    QStringView copy;
    QStringView paste;
    QStringView cut;
    QStringView deleteRows;
    QStringView openLink;
    QStringView check;
    QStringView settings;
    QStringView preferences;
    QStringView help;
    QStringView about;
    QStringView popupCopy;
    QStringView popupPaste;
    QStringView popupCut;
    QStringView popupDelete;
    QStringView popupOpenLink;
    QStringView dropZone;
    QStringView dropZoneSmall;
};

struct MainWindowTexts {
    MainWindowHintTexts hints;
    MainWindowCaptions captions;
};

struct PreferencesTexts {
    QStringView caption;
    QStringView ok;
    QStringView cancel;
    QStringView language;
};

struct LicenseTexts {
    QStringView caption;
    QStringView language;
    QStringView accept;
    QStringView decline;
    QStringView documentResource; // Qt resource path of the agreement document
};

struct AboutTexts {
    QStringView caption;
    std::string_view makerLink;
};

const MainWindowTexts& MainWindowTextsFor(int language);
const PreferencesTexts& PreferencesTextsFor(int language);
const AboutTexts& AboutTextsFor(int language);
// The licence dialog follows its own list: item 0 is German, any other item English.
const LicenseTexts& LicenseTextsForItem(int languageItem);

} // namespace bvlc
