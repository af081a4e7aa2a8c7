#pragma once

#include "core/check/mega/mega_link.h"
#include "core/check/probe_result.h"

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

// Folder links: the API lists the folder's nodes when the request names the folder.
namespace bvlc {

// A listing holds every node of the folder; 100 000 nodes take a few tens of megabytes.
inline constexpr std::size_t MaxMegaFolderAnswerSize = std::size_t{48} << 20;
// The most nodes a listing is read for; past them it is not read on (its files are not counted),
// so that a listing costs the engine a bounded slice of work whatever it holds.
inline constexpr std::size_t MaxMegaFolderNodes = 200'000;

// A listing up to this size is read on the engine's thread (it takes well under a millisecond); a
// larger one is read on a worker thread, so that the other links' answers are not held up.
inline constexpr std::size_t MegaFolderInlineAnswerSize = std::size_t{64} << 10;

// The API address with the folder's id as its "n" query parameter.
std::string megaFolderUrl(std::string_view apiUrl, std::string_view folderId);

// The listing command.
std::string megaFolderBody();

// A folder link's finding from the listing: 200 with the folder's name, its number of files and
// their total size, or for a node inside the folder 200 only when the listing holds it (with its
// own name and size); 404 for a missing or taken-down folder; 0 for an answer that says nothing.
// A listing of more than MaxMegaFolderNodes nodes gives 200 for the folder without counting its
// files, and 0 for a node inside it. Parents that loop are broken: each file counts once for each
// folder above it, in time linear in the nodes. A stop request ends the reading early with an
// undecided finding.
ProbeResult megaFolderResult(std::string_view answer, const MegaLink& link, const std::stop_token& stop = {});

} // namespace bvlc
