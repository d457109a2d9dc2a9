#pragma once

// Wide text to Qt's: both are UTF-16, so this is a copy, not a transcoding.

#include <QString>

#include <string_view>

namespace framework {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace framework
