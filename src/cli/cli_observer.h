#pragma once

#include "core/check/run/check_observer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc::cli {

class StoredRun;

// Prints each row's result as it is stored, in row order, and keeps a progress line on standard
// error when that is a terminal: links checked, and links in flight. With a results store, each
// result goes into it too, and the rows the store still holds fresh results for are printed in
// their place, marked cached.
// How a result line looks.
struct LineStyle {
    bool json = false;
    bool showSource = false; // text lines start with the link's file:line:col
};

class CliObserver : public CheckObserver {
public:
    CliObserver(LineStyle style, bool showProgress) : m_style(style), m_showProgress(showProgress) {}
    // `state` outlives the run; `changedOnly` prints only rows whose verdict the check changed.
    CliObserver(LineStyle style, bool showProgress, StoredRun& state, bool changedOnly)
        : m_style(style), m_showProgress(showProgress), m_state(&state), m_changedOnly(changedOnly) {}

    void runStarted(std::size_t rowCount) override;
    void rowStarted(std::size_t index) override;
    void rowSkipped(std::size_t index) override;
    void rowFinished(std::size_t index, const LinkItem& item) override;
    void runFinished(const RunSummary& summary) override;

private:
    void showProgress() const;
    std::string resultLine(const LinkItem& item, bool cached) const;
    void print(const LinkItem& item, bool cached);
    void emit(std::string_view lines) const; // clears the progress line first
    void printCachedBefore(std::size_t end);

    LineStyle m_style;
    bool m_showProgress;
    StoredRun* m_state = nullptr;
    bool m_changedOnly = false;
    std::size_t m_total = 0;
    std::size_t m_done = 0;
    std::size_t m_inFlight = 0;     // every link of a MEGA batch counts
    std::size_t m_cachedCursor = 0; // list rows below it have had their cached result printed
};

} // namespace bvlc::cli
