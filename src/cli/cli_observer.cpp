#include "cli/cli_observer.h"

#include "cli/checked_output.h"
#include "cli/result_format.h"
#include "cli/stored_run.h"
#include "core/check/run/check_record.h"
#include "core/report/report_document.h"
#include "core/results/result_json.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace {

// Large enough that a list the store answers whole costs a few hundred writes, not one a line.
constexpr std::size_t CachedLinesPerWrite = std::size_t{64} * 1024;

} // namespace

namespace bvlc::cli {

void CliObserver::runStarted(std::size_t rowCount) {
    m_total = rowCount;
    showProgress();
}

void CliObserver::rowStarted(std::size_t) {
    ++m_inFlight;
    showProgress();
}

void CliObserver::rowSkipped(std::size_t) {
    --m_inFlight;
}

void CliObserver::rowFinished(std::size_t index, const LinkItem& item) {
    if (m_inFlight > 0)
        --m_inFlight;
    if (m_state) {
        const std::size_t row = m_state->rowOfProbed(index);
        printCachedBefore(row);
        const LinkItem recorded = m_state->record(row, item, storeTimeNow());
        if (!m_changedOnly || changedInLastCheck(recorded))
            print(recorded, false);
        m_state->store(row, recorded);
    } else {
        print(item, false);
    }
    ++m_done;
    showProgress();
}

// Rows finish in row order, so the cached rows before a finished one are due now. They go out
// together: one write for a run of cached rows, not one a line.
void CliObserver::printCachedBefore(std::size_t end) {
    if (m_changedOnly) // a cached row was not checked, so its verdict did not change
        return;
    std::string lines;
    for (; m_cachedCursor < end && m_cachedCursor < m_state->rowCount(); ++m_cachedCursor) {
        if (!m_state->isCached(m_cachedCursor))
            continue;
        lines += resultLine(m_state->cachedRow(m_cachedCursor), true);
        if (lines.size() >= CachedLinesPerWrite) {
            emit(lines);
            lines.clear();
        }
    }
    m_cachedCursor = std::max(m_cachedCursor, end + 1);
    if (!lines.empty())
        emit(lines);
}

std::string CliObserver::resultLine(const LinkItem& item, bool cached) const {
    std::string line;
    if (m_style.format == OutputFormat::Json)
        line = m_state ? storedResultJsonLine(item, cached) : resultJsonLine(item);
    else
        line = formatTextLine(item, m_style.showSource) + (cached ? "\tcached" : "");
    line += '\n';
    return line;
}

bool CliObserver::writesLines() const {
    return m_style.format == OutputFormat::Text || m_style.format == OutputFormat::Json;
}

void CliObserver::print(const LinkItem& item, bool cached) {
    if (writesLines())
        emit(resultLine(item, cached));
    else
        m_keptRows.push_back(item);
}

// Beside a progress line on the terminal each line goes out at once; otherwise the driver
// flushes after each poll.
void CliObserver::emit(std::string_view lines) {
    if (m_style.toFile) {
        m_keptLines += lines;
        return;
    }
    if (m_showProgress) {
        std::fputs("\r\033[K", stderr);
        writeOutput(lines);
    } else {
        queueOutput(lines);
    }
}

std::string CliObserver::takeDocument(const ReportFacts& facts) {
    if (writesLines())
        return std::exchange(m_keptLines, {});
    ReportFormat format = ReportFormat::Csv;
    if (m_style.format == OutputFormat::Markdown)
        format = ReportFormat::Markdown;
    else if (m_style.format == OutputFormat::Junit)
        format = ReportFormat::Junit;
    else if (m_style.format == OutputFormat::Html)
        format = ReportFormat::Html;
    return reportDocument(std::exchange(m_keptRows, {}), format, facts);
}

void CliObserver::runFinished(const RunSummary&) {
    if (m_state)
        printCachedBefore(m_state->rowCount());
    if (m_showProgress)
        std::fputs("\r\033[K", stderr);
}

void CliObserver::showProgress() const {
    if (m_showProgress)
        std::fprintf(stderr, "\rchecked %zu of %zu links, %zu in flight\033[K", m_done, m_total, m_inFlight);
}

} // namespace bvlc::cli
