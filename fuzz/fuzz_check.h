#pragma once

// The checks a fuzz target makes on what the code under test gives back. A failed check is a
// finding just like a crash: it says what was expected, where, and aborts, so that the fuzzer
// keeps the input as a crash artifact and the replay of that input fails the same way.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                          \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                        \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)
