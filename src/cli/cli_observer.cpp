#include "cli/cli_observer.h"

#include "cli/checked_output.h"
#include "cli/result_format.h"
#include "cli/stored_run.h"
#include "core/check/check_record.h"
#include "core/check/result_json.h"

#include <cstdio>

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
    PrintCachedBefore(index);
    if (state_) {
        const TLinkItem recorded = state_->record(index, item, StoreTimeNow());
        if (!changedOnly_ || ChangedInLastCheck(recorded))
            Print(recorded, false);
    } else {
        Print(item, false);
    }
    ++done_;
    ShowProgress();
}

// Rows finish in row order, so the cached rows before a finished one are due now.
void TCliObserver::PrintCachedBefore(std::size_t end) {
    if (!state_)
        return;
    for (; cachedCursor_ < end && cachedCursor_ < state_->rows().size(); ++cachedCursor_) {
        if (state_->isCached(cachedCursor_) && !changedOnly_)
            Print(state_->rows()[cachedCursor_], true);
    }
    cachedCursor_ = std::max(cachedCursor_, end + 1);
}

void TCliObserver::Print(const TLinkItem& item, bool cached) {
    std::string line;
    if (json_)
        line = state_ ? StoredResultJsonLine(item, cached) : ResultJsonLine(item);
    else
        line = FormatTextLine(item) + (cached ? "\tcached" : "");
    if (showProgress_)
        std::fputs("\r\033[K", stderr);
    WriteOutput(line + "\n");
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
