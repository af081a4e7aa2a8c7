#pragma once

#include "core/check/verdict/status_meaning.h"
#include "core/settings/interface_language.h"

#include <QStringView>

#include <optional>
#include <string_view>

// Every interface text that differs between German and English, as data.
namespace bvlc {

constexpr bool isGerman(InterfaceLanguage language) {
    return language == InterfaceLanguage::German;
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

// Captions of the main menu (the grid's pop-up menu shares its commands) and the drop zone.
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
    QStringView linksAtOnce;
    QStringView perHost;
    QStringView noLocalNetwork; // refuse redirects from public addresses into the local network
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

const MainWindowTexts& mainWindowTextsFor(InterfaceLanguage language);
const PreferencesTexts& preferencesTextsFor(InterfaceLanguage language);
const AboutTexts& aboutTextsFor(InterfaceLanguage language);
const LicenseTexts& licenseTextsFor(InterfaceLanguage language);

// ---- the window as a workplace: list commands, the filter, run control, kept list

struct WorkplaceTexts {
    QStringView newList;
    QStringView exportResults;
    QStringView undo;
    QStringView redo;
    QStringView selectDead;
    QStringView selectNotOk;
    QStringView removeDead;
    QStringView copyOk;
    QStringView stop;
    QStringView stopping;
    QStringView followCheckedRow;
    QStringView filterAll;
    QStringView filterNotOk;
    QStringView filterOk;
    QStringView filterUnchecked;
    QStringView filterTextHint;
    QStringView exportCaption;
    QStringView exportCsvFilter;
    QStringView exportJsonLinesFilter;
    QStringView exportFailed;
    QStringView exportReplace; // %1: the file name with the extension the export added
    QStringView keptListCaption;
    QStringView keptListDamaged;     // %1: where the file was set aside
    QStringView keptListNewer;       // %1: where the file was set aside
    QStringView keptListNotSetAside; // %1: the file, %2: why it stayed
    QStringView listNotSaved;        // %1: where, %2: why
    QStringView exportNow;           // asked after listNotSaved when the window closes
};

const WorkplaceTexts& workplaceTextsFor(InterfaceLanguage language);
// ---- the status column's words, the summary and the window's remaining texts

// The window's texts beyond its menu captions and hints.
struct WindowWordTexts {
    QStringView tryLaterHint;   // status-column hint of a rate-limited row
    QStringView selectAll;      // Edit menu
    QStringView stayOnTop;      // Settings menu
    QStringView linkCount;      // status bar, "%1" is the number of rows
    QStringView makerNotice;    // status bar, "%1" is the maker's host
    QStringView followDarkMode; // preferences: follow the desktop's dark mode (named for the platform)
    QStringView darkMode;
    QStringView timeout;
    QStringView credits; // About
    QStringView licence;
    QStringView sourceCode;
};

// The summary's headings.
struct SummaryWordTexts {
    QStringView ok;
    QStringView dead;
    QStringView errors;
    QStringView tryLater;
    QStringView unchecked;
    QStringView unavailable;
    QStringView suspect;
};

// Words of a run that waits for hosts: the row's status while it waits or is asked again, the
// status bar's progress, and the preferences that set the waits.
struct HostWaitTexts {
    QStringView waitingForHost; // "%1" is the seconds left
    QStringView retry;          // "%1" of "%2"
    QStringView progress;       // "%1 / %2", "%3" rows waiting
    QStringView maxWait;
    QStringView retries;
    QStringView hostPause;
    QStringView seconds;
};

const WindowWordTexts& windowWordTextsFor(InterfaceLanguage language);
const HostWaitTexts& hostWaitTextsFor(InterfaceLanguage language);
const SummaryWordTexts& germanSummaryWords();
// The status column's German words; English comes from the core's rowStatusText.
QStringView germanStatusMeaning(StatusMeaning meaning);

// ---- what a verdict says beyond its status: reason, evidence, the file's name and size

// German words of a reason key (core/check/reason.h); nothing for a key not on the list, which
// is then shown as it is.
std::optional<QStringView> germanReasonWords(std::string_view key);

struct FileColumnTexts {
    QStringView name; // column headers
    QStringView size;
    QStringView bytes;       // "%1 bytes": a size below 1 KB, and the exact size in the size's hint
    QStringView hoster;      // "Hoster: %1" in the status cell's hint
    QStringView evidence;    // "Evidence: %1" in the status cell's hint
    QStringView unavailable; // status hints of the verdicts a hoster's knowledge gives
    QStringView blocked;
    QStringView suspect;
};

const FileColumnTexts& fileColumnTextsFor(InterfaceLanguage language);

} // namespace bvlc
