#pragma once

// The program's cipher in one include: AES blocks, keys from key strings and the enciphered stream.
#include "core/crypto/aes_block_cipher.h"
#include "core/crypto/aes_key_from_string.h"
#include "core/crypto/aes_stream.h"
