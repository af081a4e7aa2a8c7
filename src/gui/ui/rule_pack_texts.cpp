#include "gui/ui/rule_pack_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

QString germanFault(const RulePackRefusal& refusal) {
    switch (refusal.fault) {
    case RulePackFault::TooBig:
        return QStringLiteral("größer als %1 MiB").arg(MaxRulePackBytes / 1024 / 1024);
    case RulePackFault::NotAPack:
        return QStringLiteral("beschädigt: kein Regelpaket");
    case RulePackFault::NotJson:
        return QStringLiteral("beschädigt: sein Inhalt ist kein JSON");
    case RulePackFault::NoVersion:
        return QStringLiteral("beschädigt: keine Version (eine ganze Zahl ab 1)");
    case RulePackFault::NoDate:
        return QStringLiteral("beschädigt: kein Datum (geschrieben 2027-01-03)");
    case RulePackFault::NoRules:
        return QStringLiteral("beschädigt: keine Regeln");
    case RulePackFault::RulesDoNotLoad:
        // The rule file's own error names a place in the file; it stays as the log has it.
        return QStringLiteral("beschädigt: ") + QString::fromStdString(refusal.detail);
    case RulePackFault::NotSigned:
        return QStringLiteral("nicht signiert");
    case RulePackFault::SignatureDamaged:
        return QStringLiteral("nicht signiert: seine Signaturzeile ist beschädigt");
    case RulePackFault::WrongKey:
        return QStringLiteral("nicht mit dem Schlüssel des Programms signiert");
    case RulePackFault::Older:
        return QStringLiteral("Version %1 ist älter als Version %2")
            .arg(refusal.offeredVersion)
            .arg(refusal.keptVersion);
    }
    return {};
}

} // namespace

QString rulePackRefusalText(const RulePackRefusalNotice& notice, InterfaceLanguage language) {
    if (!isGerman(language))
        return QString::fromStdString(rulePackRefusalMessage(notice));
    const QString staying = notice.stayingVersion == 0
                                ? QStringLiteral("die eingebauten Regeln bleiben in Gebrauch")
                                : QStringLiteral("das Regelpaket %1 vom %2 bleibt in Gebrauch")
                                      .arg(notice.stayingVersion)
                                      .arg(QString::fromStdString(notice.stayingDate));
    return (notice.keptPack ? QStringLiteral("Gespeichertes Regelpaket abgelehnt: ")
                            : QStringLiteral("Regelpaket abgelehnt: ")) +
           germanFault(notice.refusal) + QStringLiteral("; ") + staying;
}

} // namespace bvlc
