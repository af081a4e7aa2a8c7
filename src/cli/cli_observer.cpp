#include "cli/cli_observer.h"

#include "cli/checked_output.h"
#include "cli/result_format.h"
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

void TCliObserver::RowFinished(std::size_t, const TLinkItem& item) {
    if (inFlight_ > 0)
        --inFlight_;
    const std::string line = (json_ ? ResultJsonLine(item) : FormatTextLine(item)) + "\n";
    if (showProgress_)
        std::fputs("\r\033[K", stderr);
    WriteOutput(line);
    ++done_;
    ShowProgress();
}

void TCliObserver::RunFinished(const TRunSummary&) {
    if (showProgress_)
        std::fputs("\r\033[K", stderr);
}

void TCliObserver::ShowProgress() const {
    if (showProgress_)
        std::fprintf(stderr, "\rchecked %zu of %zu links, %zu in flight\033[K", done_, total_, inFlight_);
}

} // namespace bvlc::cli
