#pragma once

// The choice of bytes for a wide name that WideNameToBytes makes: the code page a listed name
// is carried back through, so that a lookup can meet each entry in the bytes that choice gives
// its name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class NameConverter;

// The first faithful conversion of `name` (no character without bytes, and the bytes read
// back as `name`) among the ANSI code page, then the other rows that any name may be written in
// (936 and 950, in table order), whose bytes fit in `capacity` with a terminator: its code
// page, with the bytes in `bytes`. 0 when none is faithful or fits, or `names` is null.
std::uint32_t FaithfulNameBytes(NameConverter* names, std::u16string_view name,
                                std::size_t capacity, std::string& bytes);

// The bytes a lookup meets a name in: FaithfulNameBytes's, else the name in UTF-8 (code page 1
// of the converter, which names read as UTF-8), cut at a whole character to fit `capacity`
// with a terminator; through the installed name converter. The code page the bytes are in.
std::uint32_t LookupNameBytes(std::u16string_view name, std::size_t capacity, std::string& bytes);

}  // namespace platform
