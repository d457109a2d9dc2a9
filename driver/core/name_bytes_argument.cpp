/*
 * Turns wide text into a fixed, zero-filled name-byte buffer, refusing over-long text before
 * converting.
 */
#include "driver/core/name_bytes_argument.h"

#include "encoding/wide_name_to_bytes.h"

namespace driver {

std::optional<platform::NameBytes> NameBytesOf(std::u16string_view wide, std::string& error) {
    if (wide.size() + 1 > platform::kMaxPath) {
        error = "a name or path of " + std::to_string(wide.size()) +
                " characters is longer than the 259 the program passes";
        return std::nullopt;
    }
    // The view need not end in a NUL, and the converter gets only a pointer, so it needs a
    // terminated copy.
    const std::u16string terminated(wide);
    platform::NameBytes bytes{};
    encoding::WideNameToBytes(bytes.data(), terminated.c_str(),
                              static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

}  // namespace driver
