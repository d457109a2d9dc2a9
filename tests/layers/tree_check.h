#pragma once

// Judges the #include lines of the tree's source files against the table of layers.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/layers/layer_table.h"

namespace layers {

struct Finding {
    std::string file;  // relative to the tree root
    int line = 0;      // 0 for the file as a whole
    std::string message;
};

struct TreeReport {
    int files = 0;
    int includes = 0;
    std::vector<Finding> findings;
};

// Says whether a path relative to the tree root names one of the tree's files.
using IsTreeFile = std::function<bool(const std::string&)>;

// Judges one source file's text as if it sat at `path` (relative to the root, '/' separators).
// A quoted include is looked for beside the file first, then from the root, as the compiler
// does with the tree as its include root.
void CheckSource(const LayerTable& table, const std::string& path, std::string_view text,
                 const IsTreeFile& isTreeFile, TreeReport& report);

// Every source file under the tree's top-level folders that have a CMakeLists.txt; hidden
// folders and build trees (a folder with a CMakeCache.txt) are left out.
TreeReport CheckTree(const LayerTable& table, const std::filesystem::path& root);

}  // namespace layers
