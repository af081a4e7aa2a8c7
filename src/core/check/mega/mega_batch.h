#pragma once

#include "core/check/mega/mega_key.h"
#include "core/check/mega/mega_link.h"
#include "core/check/probe_result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Several MEGA file links asked about in one API call: the request, and the answer split back
// into one finding per link.
namespace bvlc {

// MEGA answers an array of commands with an array; more files per call would only make a failed
// call cost more.
inline constexpr std::size_t MaxMegaBatchSize = 50;

// An answer to a whole batch is larger than one to a single file, but not without bound.
inline constexpr std::size_t MaxMegaBatchAnswerSize = std::size_t{16} << 20;

// One download-address command per file id, each id a JSON string, in one JSON array.
std::string megaBatchBody(std::span<const std::string> fileIds);

// One element of the answer array, read into plain values.
struct MegaFileAnswer {
    enum class Kind {
        Error,    // a number, or an object with an error code or a link status
        File,     // an object with a download address on the download servers
        Unusable, // anything else
    };
    Kind kind = Kind::Unusable;
    std::int64_t error = 0;      // the API's error number (0 when the object carried none)
    std::int64_t linkStatus = 0; // "l": 1 deleted, 2 taken down
    std::int64_t size = 0;
    std::string attributes;
};

// The whole answer: one element per command, or why the batch as a whole failed.
struct MegaBatchAnswer {
    std::vector<MegaFileAnswer> files;
    std::optional<std::int64_t> requestError; // a bare error number for a batch of several
    std::optional<std::string> failure;       // set when the answer cannot be matched to the commands
};

// Splits the answer to a batch of `commandCount` commands. An array of another length, text that
// is not JSON, or a bare number for more than one command fails the batch; for a single command a
// bare number or object is its answer.
MegaBatchAnswer splitMegaBatchAnswer(std::string_view answer, std::size_t commandCount,
                                     std::string_view downloadDomain);

// A file link's finding: Status 200 / 404 / 0 as the single-file probe gives them, with the
// verdict, reason, size and name (from the link's key) beside them.
ProbeResult megaFileResult(const MegaFileAnswer& answer, const MegaLink& link);

// The finding for a link whose batch failed for good; a request error -3 or -4 asks to try later.
ProbeResult megaBatchFailureResult(FailureCause cause, std::optional<std::int64_t> requestError,
                                   std::string evidence);

// The verdict, reason and evidence of an API error number (Status 404 or 0).
ProbeResult megaErrorResult(std::int64_t error, std::int64_t linkStatus);

// A node's name as the link's key reveals it, or the reason why it stays empty ("key-missing",
// "key-does-not-fit", "name-unreadable") and a few words for the evidence. `key` is the AES key
// made from the link's key (nothing when that key is broken).
struct MegaNaming {
    std::string name;
    std::string reason;
    std::string evidence;
};
MegaNaming megaNaming(std::string_view attributes, std::string_view linkKey,
                      const std::optional<MegaAesKey>& key);

// The result with the naming's name and reason, its words added to the evidence.
ProbeResult withNaming(ProbeResult result, MegaNaming naming);

// "MEGA"
inline constexpr std::string_view MegaHosterName = "MEGA";

} // namespace bvlc
