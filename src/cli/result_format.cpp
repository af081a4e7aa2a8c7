#include "cli/result_format.h"

#include "core/check/link_verdict.h"
#include "core/check/reason.h"
#include "core/results/status_meaning.h"
#include "core/text/printable_text.h"

namespace bvlc::cli {

std::string formatTextLine(const LinkItem& item) {
    std::string line = std::to_string(item.result);
    line += '\t';
    line += escapeControlCharacters(withReasonWords(rowStatusWords(item), item.reason));
    line += '\t';
    line += hostSupportText(item);
    line += '\t';
    line += escapeControlCharacters(item.link);
    return line;
}

} // namespace bvlc::cli
