#pragma once

// The #include lines of a source file, as the check reads them: a directive at the start of a
// line (spaces allowed around the '#'), with its path in quotes or angle brackets. Conditionals
// and comments are not followed, so an include that is compiled out still counts.

#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct IncludeLine {
    int line = 0;  // 1-based
    std::string path;
    bool angled = false;  // <path> rather than "path"
};

std::vector<IncludeLine> FindIncludes(std::string_view source);

// True for the headers of Qt: <QString>, <QtWidgets/QWidget>, <QtTest>.
bool IsQtHeader(std::string_view path);

}  // namespace layers
