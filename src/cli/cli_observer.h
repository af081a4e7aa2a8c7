#pragma once

#include "core/check/check_observer.h"

#include <cstddef>

namespace bvlc::cli {

// Prints each row's result as it is stored, in row order, and keeps a progress line on standard
// error when that is a terminal: links checked, and links in flight.
class TCliObserver : public TCheckObserver {
public:
    TCliObserver(bool json, bool showProgress) : json_(json), showProgress_(showProgress) {}

    void RunStarted(std::size_t rowCount) override;
    void RowStarted(std::size_t index) override;
    void RowSkipped(std::size_t index) override;
    void RowFinished(std::size_t index, const TLinkItem& item) override;
    void RunFinished(const TRunSummary& summary) override;

private:
    void ShowProgress() const;

    bool json_;
    bool showProgress_;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    std::size_t inFlight_ = 0; // every link of a MEGA batch counts
};

} // namespace bvlc::cli
