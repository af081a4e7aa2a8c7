#include "gui/app/list/story_words.h"

#include "core/results/checked_age.h"
#include "gui/app/list/status_words.h"
#include "gui/ui/story_texts.h"

#include <QDateTime>
#include <QStringList>

namespace bvlc {

namespace {

constexpr qint64 RecentDays = 180;

struct Wording {
    const StoryTexts& texts;
    InterfaceLanguage language;
    QDateTime now;
    StoreTime nowTime;
    QTimeZone zone;

    QDateTime local(StoreTime at) const {
        return QDateTime::fromSecsSinceEpoch(at.time_since_epoch().count(), zone);
    }

    // "12 Dec", "12 Dec 2025"; with the time: "2 Jan, 10:14".
    QString moment(StoreTime at, bool withTime) const {
        const QDateTime when = local(at);
        const QDate date = when.date();
        const QString month = texts.months.at(static_cast<std::size_t>(date.month() - 1)).toString();
        // Within the last half year the month says which year it is.
        const bool yearGoesWithout =
            date.year() == now.date().year() || (when <= now && when.daysTo(now) < RecentDays);
        QString text = yearGoesWithout
                           ? texts.dayMonth.toString().arg(date.day()).arg(month)
                           : texts.dayMonthYear.toString().arg(date.day()).arg(month).arg(date.year());
        if (withTime)
            text += QStringLiteral(", ") + when.toString(QStringLiteral("HH:mm"));
        return text;
    }

    QString verdict(StatusMeaning meaning, const std::string& reason = {}) const {
        return statusWords(RowStatus{std::nullopt, meaning, reason}, 0, language);
    }

    QString checked(std::int64_t count) const {
        return count == 1 ? texts.checkedOnce.toString() : texts.checkedTimes.toString().arg(count);
    }

    // The run the link is in is dated to the minute; the one before to the day.
    QString run(const VerdictRun& run, bool current) const {
        const QStringView since = run.startKnown ? texts.since : texts.sinceAtLeast;
        QString text = since.toString().arg(verdict(run.verdict), moment(run.since, current));
        if (!current || run.checks > 1)
            text += QStringLiteral(", ") + checked(run.checks);
        return text;
    }

    QString ago(StoreTime at) const { return checkedAgeWords(checkedAgeOf(at, nowTime), language); }
};

// The status the server answered, unless the evidence begins with its status line already (a
// check without rules says "HTTP 404 Not Found").
QString evidenceOf(const VerdictTurn& turn) {
    QStringList parts;
    const QString status = QStringLiteral("HTTP %1").arg(turn.httpStatus);
    const QString evidence = QString::fromStdString(turn.evidence);
    const bool saysStatus = evidence == status || evidence.startsWith(status + QLatin1Char(' '));
    if (turn.httpStatus != 0 && !saysStatus)
        parts.append(status);
    if (!evidence.isEmpty())
        parts.append(evidence);
    return parts.join(QStringLiteral(" · "));
}

// "14 × OK, 1 × dead": the marks as runs, for a screen reader.
QString marksInWords(const LinkStory& story, const Wording& wording) {
    QStringList runs;
    for (std::size_t begin = 0; begin < story.marks.size();) {
        std::size_t end = begin + 1;
        while (end < story.marks.size() && story.marks[end].verdict == story.marks[begin].verdict)
            ++end;
        runs.append(
            QStringLiteral("%1 × %2").arg(end - begin).arg(wording.verdict(story.marks[begin].verdict)));
        begin = end;
    }
    return wording.texts.marksAccessible.toString()
        .arg(story.marks.size())
        .arg(runs.join(QStringLiteral(", ")));
}

} // namespace

QString nowWords(const LinkItem& row, InterfaceLanguage language) {
    const RowStatus status = rowStatus(row);
    if (status.meaning == StatusMeaning::Unchecked)
        return {};
    QString words = statusWords(RowStatus{std::nullopt, status.meaning, status.reason}, 0, language);
    if (!row.evidence.empty())
        words += (status.reason.empty() ? QStringLiteral(" — ") : QStringLiteral(" · ")) +
                 QString::fromStdString(row.evidence);
    return storyTextsFor(language).now.toString().arg(words);
}

StoryWords storyWords(const LinkStory& story, StoreTime now, InterfaceLanguage language,
                      const QTimeZone& zone) {
    const Wording wording{storyTextsFor(language), language,
                          QDateTime::fromSecsSinceEpoch(now.time_since_epoch().count(), zone), now, zone};
    StoryWords words;
    if (story.neverChecked()) {
        words.summary = wording.texts.notChecked.toString();
        return words;
    }
    QStringList runs;
    if (story.runs.size() > 1)
        runs.append(wording.run(story.runs[story.runs.size() - 2], false));
    runs.append(wording.run(story.runs.back(), true));
    words.summary = runs.join(QStringLiteral("; "));
    words.details = wording.texts.lastCheck.toString().arg(wording.ago(story.runs.back().lastChecked));
    if (story.checks > 1)
        words.details += QStringLiteral(" · ") + wording.texts.checksInAll.toString().arg(story.checks);
    for (const VerdictTurn& turn : story.turns)
        words.changes.push_back(
            {wording.moment(turn.at, true),
             wording.verdict(turn.from) + QStringLiteral(" → ") + wording.verdict(turn.to, turn.reason),
             evidenceOf(turn)});
    for (const CheckMark& mark : story.marks)
        words.markHints.push_back(wording.moment(mark.at, true) + QStringLiteral(": ") +
                                  wording.verdict(mark.verdict));
    words.marksText = marksInWords(story, wording);
    return words;
}

} // namespace bvlc
