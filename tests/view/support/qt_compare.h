#pragma once

// Qt forms of the session's texts, so that QCOMPARE prints both sides of a failure.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace test_view {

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

}  // namespace test_view
