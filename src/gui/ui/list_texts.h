#pragma once

#include "core/results/list_notice.h"
#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The window's words about its named lists, their schedules and moving rows between them.
struct ListTexts {
    QStringView listsMenu;
    QStringView panelTitle;
    QStringView addList;
    QStringView renameList;
    QStringView deleteList;
    QStringView scheduleMenu;
    QStringView scheduleOff;
    QStringView scheduleEvery6Hours;
    QStringView scheduleDaily;
    QStringView scheduleWeekly;
    QStringView moveRowsTo;
    QStringView copyRowsTo;
    QStringView addCaption;
    QStringView renameCaption;
    QStringView nameLabel;
    QStringView nameEmpty;
    QStringView nameTooLong; // %1: the most characters
    QStringView nameUnprintable;
    QStringView nameTaken;      // %1: the name
    QStringView deleteQuestion; // %1: the list, %2: its number of links
    QStringView listSummary;    // %1 OK, %2 dead, %3 not checked
    QStringView rowsMoved;      // %1: the count, %2: the list
    QStringView rowsCopied;
    QStringView rowsAlreadyThere; // %1: the count
    QStringView rowsNotAdded;     // %1: the list, %2: why
    QStringView rowsNotTakenBack; // Undo of a move, %1: the list, %2: why
    QStringView listBusy;         // a check runs: the list cannot change
    QStringView newList;          // the name proposed for a new list, %1: a number
    QStringView resultsTaken;     // %1: the count, %2: the file
    QStringView resultsNotRead;   // %1: the file, %2: why
    QStringView noticeShow;       // the notice's action
    QStringView trayShow;         // the tray menu's Show window
    QStringView trayQuestion;     // asked once, on the first close while a list has a schedule
};

const ListTexts& listTextsFor(InterfaceLanguage language);
// The desktop notices' words.
const NoticeWords& noticeWordsFor(InterfaceLanguage language);

} // namespace bvlc
