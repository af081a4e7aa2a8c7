#pragma once

#include "core/check/verdict/status_meaning.h"
#include "core/results/checked_age.h"
#include "core/results/summary_counts.h"
#include "core/settings/interface_language.h"

#include <QString>
#include <QStringList>

#include <string_view>

// The status column's words and the status bar's summary in the interface language.
namespace bvlc {

// "404 dead" / "404 tot", "timed out (10 s)" / "Zeitüberschreitung (10 s)"; empty for a row not
// checked yet, whose cell stays blank.
QString statusWords(const RowStatus& status, int timeoutSeconds, InterfaceLanguage language);

// The status without its reason, as the status column shows it beside the reason's own column:
// "404 dead", "200 unavailable", "timed out (10 s)"; empty for a row not checked yet.
QString shortStatusWords(const RowStatus& status, int timeoutSeconds, InterfaceLanguage language);

// A reason's words: "login required" / "Anmeldung nötig"; a key not on the list as it is.
QString reasonText(std::string_view key, InterfaceLanguage language);

// Every reason's words in the language: what the reason column is sized for.
QStringList allReasonWords(InterfaceLanguage language);

// "3 min ago" / "vor 3 Min.", "just now" / "gerade eben": the Checked column's words.
QString checkedAgeWords(const CheckedAge& age, InterfaceLanguage language);

// A row whose check is under way: "checking…" / "wird geprüft…".
QString checkingWord(InterfaceLanguage language);

// The texts the status column is sized for: each meaning, with a status code where a server's
// answer carries one, and the time-out at its largest. The reasons have a column of their own.
QStringList allStatusWords(InterfaceLanguage language);

// "1,482 OK · 12 dead · 4 errors · 2 try later · 0 unchecked" and its German twin, numbers
// grouped the way the language writes them; "unavailable", "suspect" and "not recognised" only
// when there are any.
QString summaryWords(const SummaryCounts& counts, InterfaceLanguage language);

} // namespace bvlc
