#pragma once

#include "core/check/link_item.h"
#include "core/results/link_story.h"
#include "core/settings/interface_language.h"

#include <QString>
#include <QTimeZone>

#include <vector>

// A link's story in the interface language: the core tells it, this only puts it in words.
namespace bvlc {

struct StoryChangeWords {
    QString when;     // "2 Jan, 10:14"
    QString change;   // "OK → dead — deleted"
    QString evidence; // "HTTP 404 · rule gone: “File not found”"
};

struct StoryWords {
    // "OK since 12 Dec, checked 14 times; dead since 2 Jan, 10:14": the run before and the run
    // the link is in.
    QString summary;
    QString details;                       // "last check 2 h ago · 16 checks in all"
    std::vector<StoryChangeWords> changes; // newest first
    std::vector<QString> markHints;        // one a mark: "2 Jan, 10:14: dead"
    QString marksText; // the strip for a screen reader: "15 last checks, oldest first: 14 × OK, 1 × dead"
};

// Moments are shown in `zone`; one of another year than `now` names its year, unless it lies
// within the half year before `now`.
StoryWords storyWords(const LinkStory& story, StoreTime now, InterfaceLanguage language,
                      const QTimeZone& zone);

// Where the row stands, in the status cell's words, and why: "Now: dead — HTTP 404 Not Found",
// "Now: dead — deleted · rule gone: “File not found”" (the evidence as the cell's hint shows it);
// empty for a row not checked yet.
QString nowWords(const LinkItem& row, InterfaceLanguage language);

} // namespace bvlc
