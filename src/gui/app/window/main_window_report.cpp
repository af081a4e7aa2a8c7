#include "gui/app/window/main_window.h"

#include "core/report/report_words.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/window/report_choice.h"
#include "gui/ui/report_texts.h"
#include "gui/ui/stay_on_top.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace bvlc {

namespace {

// The report's time of the check: the latest check of a row in the list.
std::optional<StoreTime> lastCheckOf(const std::vector<LinkItem>& rows) {
    std::optional<StoreTime> last;
    for (const LinkItem& row : rows) {
        if (row.history.checkedAt && (!last || *row.history.checkedAt > *last))
            last = row.history.checkedAt;
    }
    return last;
}

} // namespace

ReportFacts MainWindow::reportFacts() const {
    ReportFacts facts;
    facts.programVersion = programVersionText();
    if (m_rulePack)
        facts.rulesVersion = "rule pack " + std::to_string(m_rulePack->version) + " of " + m_rulePack->date;
    facts.checkedAt = lastCheckOf(m_links->rows());
    facts.storedList = true; // the window keeps its list with each link's history
    return facts;
}

void MainWindow::exportReport() {
    if (!m_exportReportAction->isEnabled())
        return;
    const ReportTexts& texts = reportTextsFor(m_language);
    const std::array<std::pair<QString, ReportFormat>, 3> filters{{
        {texts.htmlFilter.toString(), ReportFormat::Html},
        {texts.markdownFilter.toString(), ReportFormat::Markdown},
        {texts.junitFilter.toString(), ReportFormat::Junit},
    }};
    QString chosenFilter = filters[0].first;
    QString path;
    {
        const TopmostSuspender suspended(*this);
        path = QFileDialog::getSaveFileName(this, texts.caption.toString(), QString(),
                                            filters[0].first + QStringLiteral(";;") + filters[1].first +
                                                QStringLiteral(";;") + filters[2].first,
                                            &chosenFilter);
    }
    if (path.isEmpty())
        return;
    const auto filter = std::find_if(filters.begin(), filters.end(),
                                     [&](const auto& entry) { return entry.first == chosenFilter; });
    const ReportChoice choice =
        reportChoiceFor(path, filter == filters.end() ? ReportFormat::Html : filter->second);
    if (choice.path != path && QFileInfo::exists(choice.path) && !confirmReplace(choice.path))
        return;
    exportReportTo(choice.path, choice.format);
}

bool MainWindow::exportReportTo(const QString& path, ReportFormat format) {
    const FileWriteResult written =
        writeReport(std::filesystem::path(path.toStdString()), m_links->rows(), format, reportFacts());
    if (written.ok())
        return true;
    tellExportFailure(reportTextsFor(m_language).caption.toString(), path, written);
    return false;
}

} // namespace bvlc
