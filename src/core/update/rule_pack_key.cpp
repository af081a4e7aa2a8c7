#include "core/update/rule_pack_key.h"

#include "core/platform/environment.h"

namespace bvlc {

namespace {

// The maker's rule-pack key (made with make-rule-pack --new-key; its private half stays with
// the maker).
constexpr std::string_view BuiltInKey = "ad8e1cd3f90869447d6c57baf2cb0a9529143191f2a04dd9e2121d679299ade8";

} // namespace

Ed25519Key rulePackKey() {
    if (const auto overridden = bytesOfHex<Ed25519KeyBytes>(environmentValue("BVLC_RULE_PACK_KEY")))
        return *overridden;
    return *bytesOfHex<Ed25519KeyBytes>(BuiltInKey);
}

} // namespace bvlc
