#pragma once

#include "core/check/link_item.h"
#include "core/intake/host_support.h"
#include "core/intake/intake_counts.h"
#include "core/intake/link_index.h"
#include "core/intake/text_position.h"

#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// Appends every new web link of text to list as an unchecked row, in text order: every http://
// and https:// link anywhere in the text counts, any number per line (see findWebLink for where a
// link ends), and one that the list already holds with exactly that text is only counted. index
// must hold the list's links on entry and is kept in step. Never throws for lack of memory: the
// links taken until then stay, list and index agree, and the counts say that the rest was lost.
// With a sourceFile, each new row's source names it with the line and column of the link's first
// character (the first of a repeated link counts).
IntakeCounts addLinksFromText(std::vector<LinkItem>& list, LinkIndex& index, std::string_view text,
                              const HostClassifier& classify, std::string_view sourceFile = {});

// A link as the text gave it, with its place there.
struct PlacedLink {
    std::string link;
    TextPosition position;
};

// The two halves of addLinksFromText, for a caller that lets go of a long text before its rows
// are made. Memory runs out at the worst on a link, never on blank lines: outOfMemory then says
// that the links after the last one found were lost.
struct FoundLinks {
    std::vector<PlacedLink> links;
    bool outOfMemory = false;
};
FoundLinks findTextLinks(std::string_view text);
IntakeCounts addFoundLinks(std::vector<LinkItem>& list, LinkIndex& index, FoundLinks found,
                           const HostClassifier& classify, const SharedText& sourceFile = {});

} // namespace bvlc
