#include "archive/output_dir.h"

// Empty until the workspace is set up when the view is built.
std::array<char, platform::kMaxPath> g_szOutputDir{};
