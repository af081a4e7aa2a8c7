#pragma once

#include "core/results/status_meaning.h"
#include "core/results/summary_counts.h"
#include "core/settings/interface_language.h"

#include <QString>
#include <QStringList>

// The status column's words and the status bar's summary in the interface language.
namespace bvlc {

// "404 dead" / "404 tot", "timed out (10 s)" / "Zeitüberschreitung (10 s)"; empty for a row not
// checked yet, whose cell stays blank.
QString StatusWords(const TRowStatus& status, int timeoutSeconds, TInterfaceLanguage language);

// Every text the status column can show, for sizing it: each meaning, with a status code where a
// server's answer carries one, the time-out at its largest, and each reason after the verdicts
// that a hoster's rules decide.
QStringList AllStatusWords(TInterfaceLanguage language);

// "482 OK · 12 dead · 4 errors · 2 try later · 0 unchecked" and its German twin.
QString SummaryWords(const TSummaryCounts& counts, TInterfaceLanguage language);

} // namespace bvlc
