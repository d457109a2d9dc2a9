#pragma once

// The argument forms of script lines: words separated by one space, the last one running to the
// end of the line; decimal numbers; hex byte strings; UTF-8 texts and paths, which become UTF-16.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/core/script_reader.h"

namespace driver {

// The `count` words of an argument text: split at the first count - 1 spaces, so the last word
// keeps any further spaces. None when there are fewer words.
std::optional<std::vector<std::string_view>> SplitWords(std::string_view argument,
                                                        std::size_t count);

// The words of a line that takes `count` of them (0: the line takes no argument at all). None,
// with `error` saying what the line should look like, when it has another shape. `usage` is the
// argument part of that message, for example "N dirs|files PATTERN".
std::optional<std::vector<std::string_view>> LineWords(const ScriptLine& line, std::size_t count,
                                                       std::string_view usage, std::string& error);

// A decimal 32-bit signed number, all of the word.
std::optional<std::int32_t> ParseInt32(std::string_view word);

// Hex digit pairs, upper or lower case; spaces between the pairs are allowed. The empty text is
// no bytes.
std::optional<std::vector<unsigned char>> ParseHex(std::string_view text);

// Bytes as upper-case hex digit pairs without separators.
std::string FormatHex(std::span<const unsigned char> bytes);
std::string FormatHex(std::string_view bytes);

// A text of the script (UTF-8) as UTF-16.
std::u16string WideText(std::string_view utf8);

// A path of the script: one starting with '/' is a host path and becomes its device path; any
// other is taken as a device path as written.
std::u16string DevicePathArgument(std::string_view path);

// A name of the script: UTF-8, where \xHH stands for the byte HH that no character takes, as
// the transcript writes it (HH 80 to FF, or 5C for a '\' byte inside a two-byte character).
std::u16string NameText(std::string_view utf8);

// A path of the script whose last part may be a name: as DevicePathArgument, with \xHH of
// NameText in a device path.
std::u16string NamePathArgument(std::string_view path);

// Wide text for the transcript (UTF-8); a byte escape of a name is handed over in a form that
// EscapeField writes as \xHH.
std::string TranscriptText(std::u16string_view text);

}  // namespace driver
