#pragma once

#include "cli/cli_options.h"
#include "core/check/run/check_observer.h"
#include "core/report/report_facts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::cli {

class StoredRun;

// How the results are written.
struct OutputStyle {
    OutputFormat format = OutputFormat::Text;
    bool showSource = false; // text lines start with the link's file:line:col
    bool toFile = false;     // -o: everything is kept for one write at the end
};

// Prints each row's result as it is stored, in row order, and keeps a progress line on standard
// error when that is a terminal: links checked, and links in flight. With a results store, each
// result goes into it too, and the rows the store still holds fresh results for are printed in
// their place, marked cached. Formats that need the whole list (CSV, Markdown, JUnit), and any
// format bound for a file, are kept and handed over by takeDocument at the end.

class CliObserver : public CheckObserver {
public:
    CliObserver(OutputStyle style, bool showProgress) : m_style(style), m_showProgress(showProgress) {}
    // `state` outlives the run; `changedOnly` prints only rows whose verdict the check changed.
    CliObserver(OutputStyle style, bool showProgress, StoredRun& state, bool changedOnly)
        : m_style(style), m_showProgress(showProgress), m_state(&state), m_changedOnly(changedOnly) {}

    void runStarted(std::size_t rowCount) override;
    void rowStarted(std::size_t index) override;
    void rowSkipped(std::size_t index) override;
    void rowFinished(std::size_t index, const LinkItem& item) override;
    void runFinished(const RunSummary& summary) override;

    // What is still to be written: the lines kept for a file, or the whole document; empty when
    // every line went out already.
    std::string takeDocument(const ReportFacts& facts);

private:
    void showProgress() const;
    std::string resultLine(const LinkItem& item, bool cached) const;
    void print(const LinkItem& item, bool cached);
    void emit(std::string_view lines); // clears the progress line first
    void printCachedBefore(std::size_t end);

    bool writesLines() const;

    OutputStyle m_style;
    bool m_showProgress;
    StoredRun* m_state = nullptr;
    bool m_changedOnly = false;
    std::size_t m_total = 0;
    std::size_t m_done = 0;
    std::size_t m_inFlight = 0;       // every link of a MEGA batch counts
    std::size_t m_cachedCursor = 0;   // list rows below it have had their cached result printed
    std::string m_keptLines;          // line formats bound for a file
    std::vector<LinkItem> m_keptRows; // document formats
};

} // namespace bvlc::cli
