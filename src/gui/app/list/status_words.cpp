#include "gui/app/list/status_words.h"

#include "core/check/reason.h"
#include "core/settings/settings_table.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/store_texts.h"

namespace bvlc {

namespace {

QString germanStatusText(const RowStatus& status, int timeoutSeconds) {
    QString text;
    if (status.httpCode)
        text = QString::number(*status.httpCode) + QLatin1Char(' ');
    text += germanStatusMeaning(status.meaning);
    if (status.meaning == StatusMeaning::TimedOut && timeoutSeconds > 0)
        text += QStringLiteral(" (%1 s)").arg(timeoutSeconds);
    if (!status.reason.empty())
        text += QString::fromUtf8(ReasonSeparator) + reasonText(status.reason, InterfaceLanguage::German);
    return text;
}

constexpr SummaryWordTexts EnglishSummary{u"OK",        u"dead",        u"errors", u"try later",
                                          u"unchecked", u"unavailable", u"suspect"};

} // namespace

QString statusWords(const RowStatus& status, int timeoutSeconds, InterfaceLanguage language) {
    if (status.meaning == StatusMeaning::Unchecked && !status.httpCode)
        return {};
    if (isGerman(language))
        return germanStatusText(status, timeoutSeconds);
    return QString::fromStdString(rowStatusText(status, timeoutSeconds));
}

QString shortStatusWords(const RowStatus& status, int timeoutSeconds, InterfaceLanguage language) {
    RowStatus withoutReason = status;
    withoutReason.reason.clear();
    return statusWords(withoutReason, timeoutSeconds, language);
}

QString reasonText(std::string_view key, InterfaceLanguage language) {
    if (isGerman(language)) {
        if (const std::optional<QStringView> words = germanReasonWords(key))
            return words->toString();
    }
    const std::string_view words = reasonWords(key);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

QStringList allReasonWords(InterfaceLanguage language) {
    QStringList words;
    for (const Reason& reason : knownReasons())
        words.append(reasonText(reason.key, language));
    return words;
}

QString checkedAgeWords(const CheckedAge& age, InterfaceLanguage language) {
    const StoreTexts& texts = storeTextsFor(language);
    switch (age.unit) {
    case CheckedAge::Unit::JustNow:
        break;
    case CheckedAge::Unit::Minutes:
        return texts.minutesAgo.toString().arg(age.count);
    case CheckedAge::Unit::Hours:
        return texts.hoursAgo.toString().arg(age.count);
    case CheckedAge::Unit::Days:
        return age.count == 1 ? texts.dayAgo.toString() : texts.daysAgo.toString().arg(age.count);
    }
    return texts.justNow.toString();
}

QString checkingWord(InterfaceLanguage language) {
    return isGerman(language) ? QStringLiteral("wird geprüft\u2026") : QStringLiteral("checking\u2026");
}

QStringList allStatusWords(InterfaceLanguage language) {
    constexpr StatusMeaning Answered[] = {
        StatusMeaning::Ok,       StatusMeaning::Dead,          StatusMeaning::ServerError,
        StatusMeaning::TryLater, StatusMeaning::UnknownStatus, StatusMeaning::Unavailable,
        StatusMeaning::Blocked,  StatusMeaning::Suspect};
    constexpr StatusMeaning Failed[] = {StatusMeaning::TimedOut,         StatusMeaning::ConnectionRefused,
                                        StatusMeaning::HostNotFound,     StatusMeaning::TlsCertificate,
                                        StatusMeaning::TlsFailure,       StatusMeaning::TooManyRedirects,
                                        StatusMeaning::ConnectionFailed, StatusMeaning::ConnectionClosed,
                                        StatusMeaning::BadAnswer,        StatusMeaning::InvalidLink};
    const int longestTimeout = setting::CheckTimeout.maximum;
    QStringList words;
    for (StatusMeaning meaning : Answered)
        words.append(statusWords(RowStatus{599, meaning, {}}, longestTimeout, language));
    for (StatusMeaning meaning : Failed)
        words.append(statusWords(RowStatus{std::nullopt, meaning, {}}, longestTimeout, language));
    words.append(checkingWord(language));
    return words;
}

QString summaryWords(const SummaryCounts& counts, InterfaceLanguage language) {
    const SummaryWordTexts& words = isGerman(language) ? germanSummaryWords() : EnglishSummary;
    const QLocale locale = localeFor(language);
    const auto part = [&locale](std::int64_t count, QStringView heading) {
        return locale.toString(static_cast<qlonglong>(count)) + QLatin1Char(' ') + heading.toString();
    };
    const QStringView errors = counts.errors == 1 ? desktopTextsFor(language).oneError : words.errors;
    QStringList parts{part(counts.ok, words.ok), part(counts.dead, words.dead)};
    if (counts.unavailable > 0)
        parts.append(part(counts.unavailable, words.unavailable));
    if (counts.suspect > 0)
        parts.append(part(counts.suspect, words.suspect));
    if (counts.notRecognised > 0)
        parts.append(part(counts.notRecognised, isGerman(language) ? QStringView(u"nicht erkannt")
                                                                   : QStringView(u"not recognised")));
    parts << part(counts.errors, errors) << part(counts.tryLater, words.tryLater)
          << part(counts.unchecked, words.unchecked);
    return parts.join(QStringLiteral(" · "));
}

} // namespace bvlc
