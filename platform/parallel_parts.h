#pragma once

// Work over a long text shared among threads: the text is cut into parts, and each thread takes
// the next part not yet taken until none is left or the work asks to stop.

#include <cstddef>
#include <functional>

namespace platform {

// The threads worth using for one long pass over memory: the processors, at most eight.
unsigned PartThreads();

// Runs `work` on every part 0 .. `parts` - 1, on the calling thread and at most `threads` - 1
// others, each part once. Once a call returns false, no part is started any more (those running
// end). Parts are handed out in increasing order; where no thread can be had, the calling thread
// does the rest alone.
void ForEachPart(std::size_t parts, unsigned threads, const std::function<bool(std::size_t)>& work);

}  // namespace platform
