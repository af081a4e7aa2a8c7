#pragma once

// The program's cipher in one include: AES blocks, keys from key strings and the enciphered stream.
#include "core/update/aes_block_cipher.h"
#include "core/update/aes_key_from_string.h"
#include "core/update/aes_stream.h"
