#pragma once

/* The three keys of ZIP's traditional encryption, run by minizip's own crypt.h. Kept in C,
   since that header is C (its key update uses `register`, which C++17 dropped), and apart from
   the reader so that nothing else meets its static functions. */

#include <stddef.h>

/* C++ sees these in namespace archive, as the rest of the reader; C linkage keeps them the
   functions that traditional_keys.c defines. */
#ifdef __cplusplus
namespace archive {
extern "C" {
#endif

struct TraditionalKeys {
    unsigned long keys[3];
    /* crypt.h reads the CRC-32 table as unsigned long, which zlib's own table is not here. */
    unsigned long crcTable[256];
};

/* Sets up the keys from `password`, a NUL-terminated byte string. */
void TraditionalKeysInit(struct TraditionalKeys* keys, const char* password);
/* Decrypts `size` bytes of `data` in place, moving the keys along. */
void TraditionalKeysDecrypt(struct TraditionalKeys* keys, unsigned char* data, size_t size);
/* Overwrites the keys, which stand for the password. */
void TraditionalKeysWipe(struct TraditionalKeys* keys);

#ifdef __cplusplus
}
}  // namespace archive
#endif
