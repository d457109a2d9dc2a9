#pragma once

// ICU's charset detector, asked which row of the code page table a text of no declared encoding
// reads best in. It weighs the frequencies of characters of each encoding it knows, so it needs
// some tens of bytes above 0x7F to be sure of anything.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct CodePageGuess {
    std::uint32_t codePage;  // a row of code_pages.h
    int confidence;          // ICU's, 0 to 100
};

// ICU's best guess for `text`, when it names a row of the table; none when it names another
// encoding or cannot be asked. Only the first `kGuessedBytes` bytes are looked at.
std::optional<CodePageGuess> GuessCodePage(std::string_view text);

inline constexpr std::size_t kGuessedBytes = 16 * 1024;

// Whether every character of `text` above U+007F is a letter (ICU's alphabetic property): a
// name of a Western code page is words, while bytes read from another code page often come out
// as box drawing and symbols.
bool NonAsciiAreLetters(std::u16string_view text);

}  // namespace platform
