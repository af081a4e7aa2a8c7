#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The words of File → Add links from a page… in both languages.
struct PageGrabTexts {
    QStringView action;     // the File menu's command
    QStringView caption;    // its dialog's title
    QStringView label;      // what the dialog asks for
    QStringView everyLink;  // the dialog's check box
    QStringView reading;    // the status bar while the page is fetched: "Reading %1…"
    QStringView fromPage;   // "From the page: %1" around the intake counts
    QStringView leftOut;    // "%1 links on hosts without rules left out"
    QStringView notRead;    // "Page not read: %1"
    QStringView sourceHint; // "From the page %1" in the link's tooltip
    QStringView fromFolder; // "From the folder: %1" around the intake counts
    QStringView notListed;  // "Folder not listed: %1"
    QStringView offer;      // after a paste of one link of a host without rules
};

const PageGrabTexts& pageGrabTextsFor(InterfaceLanguage language);

} // namespace bvlc
