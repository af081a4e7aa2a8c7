#include "gui/app/status_words.h"

#include "core/check/reason.h"
#include "core/settings/settings_table.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

QString GermanReasonText(std::string_view key) {
    if (const std::optional<QStringView> words = GermanReasonWords(key))
        return words->toString();
    return QString::fromStdString(std::string(key));
}

QString GermanStatusText(const TRowStatus& status, int timeoutSeconds) {
    QString text;
    if (status.HttpCode)
        text = QString::number(*status.HttpCode) + QLatin1Char(' ');
    text += GermanStatusMeaning(status.Meaning);
    if (status.Meaning == TStatusMeaning::TimedOut && timeoutSeconds > 0)
        text += QStringLiteral(" (%1 s)").arg(timeoutSeconds);
    if (!status.Reason.empty())
        text += QString::fromUtf8(ReasonSeparator) + GermanReasonText(status.Reason);
    return text;
}

constexpr SummaryWordTexts EnglishSummary{u"OK",        u"dead",        u"errors", u"try later",
                                          u"unchecked", u"unavailable", u"suspect"};

} // namespace

QString StatusWords(const TRowStatus& status, int timeoutSeconds, TInterfaceLanguage language) {
    if (status.Meaning == TStatusMeaning::Unchecked && !status.HttpCode)
        return {};
    if (IsGerman(language))
        return GermanStatusText(status, timeoutSeconds);
    return QString::fromStdString(RowStatusText(status, timeoutSeconds));
}

QStringList AllStatusWords(TInterfaceLanguage language) {
    constexpr TStatusMeaning Answered[] = {
        TStatusMeaning::Ok,       TStatusMeaning::Dead,          TStatusMeaning::ServerError,
        TStatusMeaning::TryLater, TStatusMeaning::UnknownStatus, TStatusMeaning::Unavailable,
        TStatusMeaning::Blocked,  TStatusMeaning::Suspect};
    constexpr TStatusMeaning Failed[] = {TStatusMeaning::TimedOut,         TStatusMeaning::ConnectionRefused,
                                         TStatusMeaning::HostNotFound,     TStatusMeaning::TlsCertificate,
                                         TStatusMeaning::TlsFailure,       TStatusMeaning::TooManyRedirects,
                                         TStatusMeaning::ConnectionFailed, TStatusMeaning::ConnectionClosed,
                                         TStatusMeaning::BadAnswer,        TStatusMeaning::InvalidLink};
    const int longestTimeout = setting::CheckTimeout.maximum;
    QStringList words;
    for (TStatusMeaning meaning : Answered)
        words.append(StatusWords(TRowStatus{599, meaning, {}}, longestTimeout, language));
    for (TStatusMeaning meaning : Failed)
        words.append(StatusWords(TRowStatus{std::nullopt, meaning, {}}, longestTimeout, language));
    return words;
}

QString SummaryWords(const TSummaryCounts& counts, TInterfaceLanguage language) {
    const SummaryWordTexts& words = IsGerman(language) ? GermanSummaryWords() : EnglishSummary;
    const QLocale locale = LocaleFor(language);
    const auto part = [&locale](std::int64_t count, QStringView heading) {
        return locale.toString(static_cast<qlonglong>(count)) + QLatin1Char(' ') + heading.toString();
    };
    const QStringView errors = counts.Errors == 1 ? DesktopTextsFor(language).oneError : words.errors;
    QStringList parts{part(counts.Ok, words.ok), part(counts.Dead, words.dead)};
    if (counts.Unavailable > 0)
        parts.append(part(counts.Unavailable, words.unavailable));
    if (counts.Suspect > 0)
        parts.append(part(counts.Suspect, words.suspect));
    parts << part(counts.Errors, errors) << part(counts.TryLater, words.tryLater)
          << part(counts.Unchecked, words.unchecked);
    return parts.join(QStringLiteral(" · "));
}

} // namespace bvlc
