#pragma once

// Starting programs from the desktop calls: either detached (the caller goes on at once and
// never reaps it) or run to their end.

#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// Starts `program` (a path) with `args` (argv[1...]; argv[0] is the program) in `directory`
// (empty: the caller's working directory), in a session of its own whose parent is not the
// caller, so it outlives the caller and leaves no zombie behind. Standard input is /dev/null;
// standard output and error are the caller's. Returns 0 once the program runs, else the errno
// of the failed start (the program missing, not executable, the directory missing...).
int StartDetached(const std::string& program, const std::vector<std::string>& args,
                  const std::string& directory);

// Runs `program` with `args` and waits for it; its exit status, or none when it could not be
// started or did not exit normally.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args);

// The first executable regular file called `name` in the folders of $PATH, or none.
std::optional<std::string> FindOnPath(const std::string& name);

}  // namespace platform::desktop
