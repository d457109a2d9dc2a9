#pragma once

// The one directory into which placeholders and extracted files are written, as name bytes
// (260 bytes, terminator included). It keeps its value between operations; each caller sets it
// right before the operation that reads it.

#include <array>

#include "platform/bounded_string.h"

extern std::array<char, platform::kMaxPath> g_szOutputDir;
