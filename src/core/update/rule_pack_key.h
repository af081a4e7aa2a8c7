#pragma once

#include "core/crypto/ed25519_signature.h"

namespace bvlc {

// The public key rule packs must be signed with: the one built into the program, or, for tests,
// the 64 hexadecimal digits of BVLC_RULE_PACK_KEY (a value that is no key leaves the built-in one).
Ed25519Key rulePackKey();

} // namespace bvlc
