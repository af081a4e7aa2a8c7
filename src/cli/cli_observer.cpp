#include "cli/cli_observer.h"

#include "cli/checked_output.h"
#include "cli/result_format.h"
#include "cli/stored_run.h"
#include "core/check/check_record.h"
#include "core/results/result_json.h"

#include <algorithm>
#include <cstdio>

namespace {

// Large enough that a list the store answers whole costs a few hundred writes, not one a line.
constexpr std::size_t kCachedLinesPerWrite = 64 * 1024;

} // namespace

namespace bvlc::cli {

void TCliObserver::RunStarted(std::size_t rowCount) {
    total_ = rowCount;
    ShowProgress();
}

void TCliObserver::RowStarted(std::size_t) {
    ++inFlight_;
    ShowProgress();
}

void TCliObserver::RowSkipped(std::size_t) {
    --inFlight_;
}

void TCliObserver::RowFinished(std::size_t index, const TLinkItem& item) {
    if (inFlight_ > 0)
        --inFlight_;
    if (state_) {
        const std::size_t row = state_->rowOfProbed(index);
        PrintCachedBefore(row);
        const TLinkItem recorded = state_->record(row, item, StoreTimeNow());
        if (!changedOnly_ || ChangedInLastCheck(recorded))
            Print(recorded, false);
    } else {
        Print(item, false);
    }
    ++done_;
    ShowProgress();
}

// Rows finish in row order, so the cached rows before a finished one are due now. They go out
// together: one write for a run of cached rows, not one a line.
void TCliObserver::PrintCachedBefore(std::size_t end) {
    if (changedOnly_) // a cached row was not checked, so its verdict did not change
        return;
    std::string lines;
    for (; cachedCursor_ < end && cachedCursor_ < state_->rows().size(); ++cachedCursor_) {
        if (!state_->isCached(cachedCursor_))
            continue;
        lines += ResultLine(state_->rows()[cachedCursor_], true);
        if (lines.size() >= kCachedLinesPerWrite) {
            Emit(lines);
            lines.clear();
        }
    }
    cachedCursor_ = std::max(cachedCursor_, end + 1);
    if (!lines.empty())
        Emit(lines);
}

std::string TCliObserver::ResultLine(const TLinkItem& item, bool cached) const {
    std::string line;
    if (json_)
        line = state_ ? StoredResultJsonLine(item, cached) : ResultJsonLine(item);
    else
        line = FormatTextLine(item) + (cached ? "\tcached" : "");
    line += '\n';
    return line;
}

void TCliObserver::Print(const TLinkItem& item, bool cached) {
    Emit(ResultLine(item, cached));
}

void TCliObserver::Emit(std::string_view lines) const {
    if (showProgress_)
        std::fputs("\r\033[K", stderr);
    WriteOutput(lines);
}

void TCliObserver::RunFinished(const TRunSummary&) {
    if (state_)
        PrintCachedBefore(state_->rows().size());
    if (showProgress_)
        std::fputs("\r\033[K", stderr);
}

void TCliObserver::ShowProgress() const {
    if (showProgress_)
        std::fprintf(stderr, "\rchecked %zu of %zu links, %zu in flight\033[K", done_, total_, inFlight_);
}

} // namespace bvlc::cli
