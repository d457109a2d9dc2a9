// check_layers TABLE ROOT: judges every #include of the tree at ROOT against the table of layers
// and prints one line per include that goes against the arrows. Exit status 0 when there is
// none, 1 when there are some, 2 when the table itself cannot be used.

#include <iostream>
#include <string>
#include <vector>

#include "tests/layers/layer_table.h"
#include "tests/layers/tree_check.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check_layers TABLE ROOT\n";
        return 2;
    }
    const std::string tablePath = argv[1];
    std::vector<std::string> errors;
    const layers::LayerTable table = layers::LayerTable::Load(tablePath, errors);
    for (const std::string& error : errors) {
        std::cerr << tablePath << ": " << error << '\n';
    }
    if (!errors.empty()) {
        return 2;
    }

    const layers::TreeReport report = layers::CheckTree(table, argv[2]);
    for (const layers::Finding& finding : report.findings) {
        std::cout << finding.file;
        if (finding.line > 0) {
            std::cout << ':' << finding.line;
        }
        std::cout << ": " << finding.message << '\n';
    }
    std::cout << "checked " << report.includes << " includes in " << report.files << " files";
    if (report.findings.empty()) {
        std::cout << ": all follow the arrows of " << tablePath << '\n';
        return 0;
    }
    std::cout << ": " << report.findings.size() << (report.findings.size() == 1 ? " goes" : " go")
              << " against the arrows of " << tablePath << '\n';
    return 1;
}
