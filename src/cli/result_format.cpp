#include "cli/result_format.h"

#include "core/check/reason.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/text/printable_text.h"

namespace bvlc::cli {

std::string sourcePlace(const LinkSource& source) {
    if (!source.page.empty())
        return escapeControlCharacters(source.page);
    if (source.file.empty())
        return "-";
    return escapeControlCharacters(source.file) + ':' + std::to_string(source.line) + ':' +
           std::to_string(source.column) + ':';
}

std::string formatTextLine(const LinkItem& item, bool showSource) {
    std::string line = showSource ? sourcePlace(item.source) + '\t' : std::string();
    line += std::to_string(item.result);
    line += '\t';
    line += escapeControlCharacters(withReasonWords(rowStatusWords(item), item.reason));
    line += '\t';
    line += hostSupportText(item);
    line += '\t';
    line += escapeControlCharacters(item.link);
    return line;
}

} // namespace bvlc::cli
