#pragma once

// What a program run left in a folder: the names in it, sorted; none when it is missing.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace test_shell {

inline QStringList SortedNames(const std::filesystem::path& folder) {
    QStringList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names << QString::fromStdString(entry.path().filename().string());
    }
    names.sort();
    return names;
}

}  // namespace test_shell
