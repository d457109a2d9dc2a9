/*
 * Walks a source tree, finds the layer of each file it reads and of what that file includes, and
 * records the includes that the table does not allow. CheckTree gathers the paths, reads each file
 * and hands its text to CheckSource, which adds to one shared report. CheckSource itself touches
 * no disk: it asks the isTreeFile callback, so it can also judge text that is in no file. Paths
 * are kept relative to the root with '/' separators, because LayerOf compares them as text.
 */
#include "tests/layers/tree_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "tests/layers/include_lines.h"

namespace layers {
namespace {

// Works on the text alone: "base/sub/../file.h" becomes "base/file.h". Without this the table's
// prefixes could match the wrong folder.
std::string Normal(const std::filesystem::path& path) {
    return path.lexically_normal().generic_string();
}

std::string Resolve(const std::string& from, const IncludeLine& include,
                    const IsTreeFile& isTreeFile) {
    if (!include.angled) {
        const std::string beside = Normal(std::filesystem::path(from).parent_path() / include.path);
        if (isTreeFile(beside)) {
            return beside;
        }
    }
    // The result need not exist. An angled include, or a quoted one with no file beside it, is
    // taken as a path from the root and left for the caller to judge.
    return Normal(include.path);
}

std::string Spelled(const IncludeLine& include) {
    return include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
}

std::string Listed(const std::set<std::string>& names) {
    if (names.empty()) {
        // Completes the phrase "may include only" for a layer with an empty reach.
        return "nothing else";
    }
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

bool IsSourceFile(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 8> kExtensions = {".c", ".cc",  ".cpp", ".cxx",
                                                                    ".h", ".hpp", ".inc", ".ipp"};
    const std::string extension = path.extension().string();
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

bool IsSkippedFolder(const std::filesystem::path& folder) {
    return folder.filename().string().starts_with('.') ||
           std::filesystem::exists(folder / "CMakeCache.txt");
}

std::vector<std::string> SourceFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        if (!top.is_directory() || IsSkippedFolder(top.path()) ||
            !std::filesystem::exists(top.path() / "CMakeLists.txt")) {
            continue;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(top.path());
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            // Tested before the iterator moves on, because the increment is what would enter the
            // folder. The call holds back this one folder; its siblings are still visited.
            if (it->is_directory() && IsSkippedFolder(it->path())) {
                it.disable_recursion_pending();
            } else if (it->is_regular_file() && IsSourceFile(it->path())) {
                files.push_back(Normal(it->path().lexically_relative(root)));
            }
        }
    }
    // Directory order is unspecified; sorting gives the findings the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void CheckSource(const LayerTable& table, const std::string& path, std::string_view text,
                 const IsTreeFile& isTreeFile, TreeReport& report) {
    ++report.files;
    const std::string layer = table.LayerOf(path);
    if (layer.empty()) {
        report.findings.push_back(
            {path, 0, "is in no layer: give its folder a layer and its arrows in the table"});
        // Without a layer there is nothing to hold the includes against, so they are neither
        // judged nor counted.
        return;
    }
    for (const IncludeLine& include : FindIncludes(text)) {
        ++report.includes;
        const std::string target = Resolve(path, include, isTreeFile);
        const std::string targetLayer = table.LayerOf(target);
        // The layer is looked up before the file's existence, so a header that does not exist yet
        // is judged by its folder. Includes that get past all three branches, such as <cstddef>,
        // are counted but give no finding.
        if (!targetLayer.empty()) {
            if (!table.MayInclude(layer, targetLayer)) {
                report.findings.push_back({path, include.line,
                                           "includes " + Spelled(include) + " of layer " +
                                               targetLayer + ", but " + layer +
                                               " may include only " + Listed(table.Reach(layer))});
            }
        } else if (isTreeFile(target)) {
            report.findings.push_back(
                {path, include.line, "includes " + Spelled(include) + ", which is in no layer"});
        } else if (IsQtHeader(include.path) && !table.MayIncludeQt(layer)) {
            report.findings.push_back(
                {path, include.line,
                 "includes " + Spelled(include) + ", but " + layer + " may not include Qt"});
        }
    }
}

TreeReport CheckTree(const LayerTable& table, const std::filesystem::path& root) {
    const IsTreeFile isTreeFile = [&root](const std::string& path) {
        // Normal moves any leftover ".." to the front, so this prefix shows a path that leaves the
        // root.
        return !path.starts_with("../") && std::filesystem::is_regular_file(root / path);
    };
    TreeReport report;
    for (const std::string& path : SourceFiles(root)) {
        std::ifstream in(root / path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the input and not text: inserting an empty file sets the fail bit on text, and
        // such a file is still a valid source.
        if (!in) {
            report.findings.push_back({path, 0, "cannot be read"});
            continue;
        }
        CheckSource(table, path, text.str(), isTreeFile, report);
    }
    return report;
}

}  // namespace layers
