#include "archive/compare_no_case.h"

namespace {

int Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
}

}  // namespace

int CompareNoCase(const char* left, const char* right) {
    for (;; ++left, ++right) {
        const int difference = Fold(*left) - Fold(*right);
        if (difference != 0 || *left == '\0') {
            return difference;
        }
    }
}
