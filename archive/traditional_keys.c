/*
 * Runs minizip's static cipher routines on caller-owned keys: they are set up once, and each
 * decrypt call continues where the last one stopped.
 */
#include "archive/traditional_keys.h"

#include <string.h>
#include <zlib.h>

/* crypt.h holds static functions and expects zlib's declarations before it. */
#include <minizip/crypt.h>

void TraditionalKeysInit(struct TraditionalKeys* keys, const char* password) {
    const z_crc_t* table = get_crc_table();
    for (size_t i = 0; i < 256; ++i) {
        keys->crcTable[i] = table[i];
    }
    init_keys(password, keys->keys, keys->crcTable);
}

void TraditionalKeysDecrypt(struct TraditionalKeys* keys, unsigned char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        int c = data[i];
        /* zdecode also updates the keys from the decrypted byte, so bytes must come in stream
           order, each once. */
        data[i] = (unsigned char)zdecode(keys->keys, keys->crcTable, c);
    }
}

void TraditionalKeysWipe(struct TraditionalKeys* keys) {
    explicit_bzero(keys->keys, sizeof keys->keys);
}
