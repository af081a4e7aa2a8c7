#pragma once

#include "core/check/run/check_observer.h"

#include <functional>
#include <string>
#include <vector>

namespace bvlc::test {

// Notes every event of a run as a short text; ticks are kept apart since their number depends on
// timing. Hooks let a test act inside an event (abort, throw).
class RecordingObserver : public CheckObserver {
public:
    void runStarted(std::size_t count) override { events.push_back("start " + std::to_string(count)); }
    void rowStarted(std::size_t index) override {
        events.push_back("row " + std::to_string(index));
        if (onRowStarted)
            onRowStarted(index);
    }
    void rowSkipped(std::size_t index) override { events.push_back("skip " + std::to_string(index)); }
    void animationTick(std::size_t index, int frame) override {
        ticks.push_back(std::to_string(index) + ":" + std::to_string(frame));
    }
    // Kept apart from the events: when a row is answered depends on the network's timing.
    void rowAnswered(std::size_t index, const LinkItem& item) override {
        answered.push_back(std::to_string(index) + " " + std::to_string(item.result));
    }
    void rowFinished(std::size_t index, const LinkItem& item) override {
        events.push_back("done " + std::to_string(index) + " " + std::to_string(item.result));
        if (onRowFinished)
            onRowFinished(index);
    }
    void rowWaiting(std::size_t index, std::chrono::seconds left) override {
        waits.push_back(std::to_string(index) + ":" + std::to_string(left.count()));
        if (onRowWaiting)
            onRowWaiting(index);
    }
    void rowAskedAgain(std::size_t index, int retry, int retries) override {
        events.push_back("again " + std::to_string(index) + " " + std::to_string(retry) + "/" +
                         std::to_string(retries));
    }
    void waitingCountChanged(std::size_t count) override { waitingCounts.push_back(count); }
    void runFinished(const RunSummary& summary) override {
        events.push_back(summary.aborted ? "end aborted" : summary.error ? "end error" : "end");
        ++finishedCount;
    }

    std::vector<std::string> events;
    std::vector<std::string> ticks;
    std::vector<std::string> answered;
    std::vector<std::string> waits; // "row:seconds left"
    std::vector<std::size_t> waitingCounts;
    int finishedCount = 0;
    std::function<void(std::size_t)> onRowStarted;
    std::function<void(std::size_t)> onRowFinished;
    std::function<void(std::size_t)> onRowWaiting;
};

} // namespace bvlc::test
