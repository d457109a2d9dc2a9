#pragma once

// Overwriting a secret (a password, its bytes) before its memory is given back: a plain fill
// before a free is a dead store the compiler may drop; explicit_bzero is not.

#include <string.h>

#include <string>

namespace platform {

template <typename Char>
void WipeSecret(std::basic_string<Char>& secret) {
    // The whole buffer, so that a short string's bytes inside the object go too.
    explicit_bzero(secret.data(), secret.capacity() * sizeof(Char));
    secret.clear();
}

}  // namespace platform
