#pragma once

#include "core/report/report_document.h"

#include <QString>

namespace bvlc {

struct ReportChoice {
    QString path;
    ReportFormat format = ReportFormat::Html;
};

// What the report dialog's answer means: a name ending in .html or .htm, .md or .markdown, or
// .xml decides the format; another name gets the chosen filter's format and extension.
ReportChoice reportChoiceFor(const QString& chosenPath, ReportFormat filterFormat);

} // namespace bvlc
