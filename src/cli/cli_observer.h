#pragma once

#include "core/check/check_observer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc::cli {

class StoredRun;

// Prints each row's result as it is stored, in row order, and keeps a progress line on standard
// error when that is a terminal: links checked, and links in flight. With a results store, each
// result goes into it too, and the rows the store still holds fresh results for are printed in
// their place, marked cached.
class TCliObserver : public TCheckObserver {
public:
    TCliObserver(bool json, bool showProgress) : json_(json), showProgress_(showProgress) {}
    // `state` outlives the run; `changedOnly` prints only rows whose verdict the check changed.
    TCliObserver(bool json, bool showProgress, StoredRun& state, bool changedOnly)
        : json_(json), showProgress_(showProgress), state_(&state), changedOnly_(changedOnly) {}

    void RunStarted(std::size_t rowCount) override;
    void RowStarted(std::size_t index) override;
    void RowSkipped(std::size_t index) override;
    void RowFinished(std::size_t index, const TLinkItem& item) override;
    void RunFinished(const TRunSummary& summary) override;

private:
    void ShowProgress() const;
    std::string ResultLine(const TLinkItem& item, bool cached) const;
    void Print(const TLinkItem& item, bool cached);
    void Emit(std::string_view lines) const; // clears the progress line first
    void PrintCachedBefore(std::size_t end);

    bool json_;
    bool showProgress_;
    StoredRun* state_ = nullptr;
    bool changedOnly_ = false;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    std::size_t inFlight_ = 0;     // every link of a MEGA batch counts
    std::size_t cachedCursor_ = 0; // list rows below it have had their cached result printed
};

} // namespace bvlc::cli
