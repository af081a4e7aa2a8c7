#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bvlc::cli {

// Gives descriptors 0 to 2 a harmless stand-in when they were closed at start, so that no file or
// socket opened later takes their number and receives the results. The stand-in for standard
// output refuses writes, so a closed standard output still counts as a failed write.
void reserveStandardStreams();

// Writes text to standard output at once; the first failure is remembered for finishOutput.
void writeOutput(std::string_view text);

// Leaves text for the next flushOutput (or a full buffer): a run that prints many lines a poll
// makes one write for them, not one a line.
void queueOutput(std::string_view text);
void flushOutput();

// Flushes and closes standard output. Nothing when every write arrived, else the reason.
std::optional<std::string> finishOutput();

} // namespace bvlc::cli
