#include "core/intake/intake_counts.h"

namespace bvlc {

TIntakeCounts& TIntakeCounts::operator+=(const TIntakeCounts& other) {
    Added += other.Added;
    AlreadyListed += other.AlreadyListed;
    OutOfMemory = OutOfMemory || other.OutOfMemory;
    return *this;
}

std::string IntakeCountsText(const TIntakeCounts& counts, bool german) {
    const std::string added = std::to_string(counts.Added);
    const std::string listed = std::to_string(counts.AlreadyListed);
    std::string text;
    if (german) {
        text = added + (counts.Added == 1 ? " Link" : " Links") + " hinzugefügt, " + listed +
               " bereits in der Liste";
        if (counts.OutOfMemory)
            text += "; zu wenig Speicher für den Rest des Textes";
    } else {
        text =
            added + (counts.Added == 1 ? " link" : " links") + " added, " + listed + " already in the list";
        if (counts.OutOfMemory)
            text += "; not enough memory for the rest of the text";
    }
    return text;
}

} // namespace bvlc
