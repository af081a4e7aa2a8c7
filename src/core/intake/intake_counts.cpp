/*
 * Sums the counts of several intakes and words them as one line in German or English.
 */
#include "core/intake/intake_counts.h"

namespace bvlc {

IntakeCounts& IntakeCounts::operator+=(const IntakeCounts& other) {
    added += other.added;
    alreadyListed += other.alreadyListed;
    // One intake that ran out of memory marks the whole sum, whatever the others report.
    outOfMemory = outOfMemory || other.outOfMemory;
    return *this;
}

std::string intakeCountsText(const IntakeCounts& counts, bool german) {
    const std::string added = std::to_string(counts.added);
    const std::string listed = std::to_string(counts.alreadyListed);
    std::string text;
    if (german) {
        text = added + (counts.added == 1 ? " Link" : " Links") + " hinzugefügt, " + listed +
               " bereits in der Liste";
        if (counts.outOfMemory)
            text += "; zu wenig Speicher für den Rest des Textes";
    } else {
        // Only exactly 1 takes the singular: 0 added and 2 listed give "0 links added, 2 already
        // in the list".
        text =
            added + (counts.added == 1 ? " link" : " links") + " added, " + listed + " already in the list";
        if (counts.outOfMemory)
            text += "; not enough memory for the rest of the text";
    }
    return text;
}

} // namespace bvlc
