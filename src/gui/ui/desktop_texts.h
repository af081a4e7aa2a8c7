#pragma once

#include "core/settings/interface_language.h"

#include <QLocale>
#include <QStringView>

namespace bvlc {

// The texts of the window as a desktop program: what commands report in the status bar, the
// filtered count, the grid's column names, the hand-over from a later start, and the messages of
// commands that could not do their work.
struct DesktopTexts {
    QStringView quit;         // File menu
    QStringView shownOfTotal; // status bar while a filter is on; %1 shown, %2 all rows
    QStringView oneError;     // summary heading for a count of 1 ("1 error")
    QStringView deadRemoved;  // %1: how many, %2: the Undo key
    QStringView oneDeadRemoved;
    QStringView linksCopied; // %1: how many
    QStringView oneLinkCopied;
    QStringView noLinksCopied;
    QStringView handedOver;       // %1: the file's name, %2: the intake's counts
    QStringView handedOverMany;   // %1: how many files, %2: the intake's counts
    QStringView noBrowserCaption; // Open link without a web browser
    QStringView noBrowser;        // %1: the link
    QStringView exportFailedFor;  // %1: the file the user chose, %2: why
    QStringView numberColumn;     // the header's pop-up menu names the columns
    QStringView hostColumn;
    QStringView linkColumn;
    QStringView statusColumn;
    QStringView reasonColumn; // also the column's caption
};

const DesktopTexts& desktopTextsFor(InterfaceLanguage language);

// How the interface language writes numbers: "100,004" in English, "100.004" in German.
QLocale localeFor(InterfaceLanguage language);

} // namespace bvlc
