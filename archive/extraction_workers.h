#pragma once

// How many threads extract entries at once: one per processor this process may run on, at most
// 8; the setting DUNMERE_EXTRACT_WORKERS (1 to 8) fixes the number instead.

namespace archive {

inline constexpr unsigned kMaxExtractionWorkers = 8;

unsigned ExtractionWorkerCount();

}  // namespace archive
