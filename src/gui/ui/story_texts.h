#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>
#include <array>

namespace bvlc {

// The words of the link story pane (View → Link story).
struct StoryTexts {
    QStringView paneTitle;
    QStringView showPane; // the View menu's command
    QStringView noRow;    // nothing chosen in the grid
    QStringView notChecked;
    QStringView storyCaption;
    QStringView marksCaption;
    QStringView changesCaption;
    QStringView since;        // "%1 since %2": verdict, moment
    QStringView sinceAtLeast; // "%1 since %2 or earlier": its first check is no longer kept
    QStringView checkedOnce;
    QStringView checkedTimes; // %1: the count
    QStringView lastCheck;    // "last check %1": how long ago
    QStringView checksInAll;  // %1: the count
    QStringView noChanges;
    QStringView whenColumn;
    QStringView changeColumn;
    QStringView evidenceColumn;
    QStringView marksAccessible; // "%1 last checks, oldest first: %2"
    std::array<QStringView, 12> months;
    QStringView dayMonth;     // "%1 %2": day, month ("12 Dec" / "12. Dez.")
    QStringView dayMonthYear; // "%1 %2 %3"
    QStringView now;          // "Now: %1": the verdict the row has, with its reason and evidence
};

const StoryTexts& storyTextsFor(InterfaceLanguage language);

} // namespace bvlc
