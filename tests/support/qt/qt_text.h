#pragma once

// Qt forms of the program's texts for comparisons, and how GoogleTest prints Qt's strings, so
// that a failed comparison shows both sides as text.

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline QString Q(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text));
}

inline QStringList ToQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list << QString::fromStdString(text);
    }
    return list;
}

}  // namespace test_support

// Found by argument-dependent lookup, so it sits in QString's namespace. A list of strings is
// printed element by element through it.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
