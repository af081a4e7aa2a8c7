#pragma once

#include "core/settings/interface_language.h"
#include "core/update/rule_pack.h"

#include <QString>

namespace bvlc {

// A refused rule pack as the status bar tells it, in the window's language; the log keeps the
// English words.
QString rulePackRefusalText(const RulePackRefusalNotice& notice, InterfaceLanguage language);

} // namespace bvlc
