#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The window's words about the results store, the Checked column and checking again.
struct StoreTexts {
    QStringView checkedColumn;
    QStringView justNow;
    QStringView minutesAgo; // %1: the count
    QStringView hoursAgo;
    QStringView dayAgo;
    QStringView daysAgo;
    QStringView newlyDead;
    QStringView backOnline;
    QStringView changed;
    QStringView checkedAtHint; // %1: the local date and time
    QStringView previousHint;  // %1: the verdict the check before gave
    QStringView filterChanged;
    QStringView checkAgain;
    QStringView checkAgainNotOk;
    QStringView checkAgainOlder;
    QStringView checkAgainSelected;
    QStringView olderCaption;
    QStringView olderLabel;
    QStringView newlyDeadSummary; // %1: the count
    QStringView openResults;
    QStringView openResultsFilter;
    QStringView storeCaption;
    QStringView storeInUse;    // %1: the file
    QStringView storeSetAside; // %1: where the file went, %2: why
    QStringView storeUnusable; // %1: the file, %2: why
    QStringView storeMigrated; // %1: where the old list went
};

const StoreTexts& storeTextsFor(InterfaceLanguage language);

} // namespace bvlc
