#pragma once

// Where and how an operation that writes entries puts them: the folder it writes into, taken
// with the call, and the choices a person makes about it. The folder is a host folder, opened
// once (platform/host_folder.h): only an entry's own leaf name goes through name bytes, so any
// folder works whatever its name, and a folder swapped for a link meanwhile changes nothing.

#include <functional>
#include <string_view>

#include "archive/shown_name.h"

namespace platform {
class HostFolder;
}

namespace archive {

// Whether the entries' stored folders are made under the output folder.
enum class FolderLayout {
    Flat,         // every file by its base name, straight in the folder
    KeepFolders,  // under its stored folders, each part checked as a base name is: nothing outside
};

// What happens to a file that already stands under an entry's name in the folder.
enum class ReplacePolicy {
    Replace,  // replaced without asking
    Skip,     // kept; the entry counts as done
    Ask,      // OutputTarget::ask decides, file by file
};

enum class ReplaceAnswer {
    Replace,
    ReplaceAll,  // this one and every later one, without asking again
    Skip,
    Cancel,  // stops the operation as a stop asked for by the progress observer does
};

// Asked, on the calling thread, with the name of the file that would be replaced, in the code
// page its bytes are in.
using ReplaceQuestion = std::function<ReplaceAnswer(const ShownName& name)>;

struct OutputTarget {
    // The folder the files go to; null for g_szOutputDir, the value the workspace flow and
    // SetOutputDir give.
    const platform::HostFolder* folder = nullptr;
    FolderLayout layout = FolderLayout::Flat;
    ReplacePolicy replace = ReplacePolicy::Replace;
    ReplaceQuestion ask = {};
    // Reads and checks every entry (CRC-32 and size) as extraction does, and writes nothing.
    bool testOnly = false;
};

}  // namespace archive
