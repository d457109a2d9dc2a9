#pragma once

// Compares two NUL-terminated byte strings, folding only the ASCII letters a to z to upper
// case; every other byte, lead and trail bytes of double-byte characters included, compares
// unchanged. 0 when equal, otherwise the difference of the first folded bytes that differ.
int CompareNoCase(const char* left, const char* right);
