#pragma once

// Pointing the archive operations at a folder: the workspace, or the destination of Extract.

namespace archive {
class CUnzipArchive;
}

namespace workspace {

// Makes the folder `folder` (a wide device path) the output directory of the archive
// operations, through its name bytes (WideNameToBytes). Those bytes must read back, in the ANSI
// code page and followed by a separator, as exactly that folder: bytes of another code page
// (a name only code page 1 can write, under a Chinese code page) would name another folder,
// or lose the separator to a lead byte. Then the output directory names no folder at all, and
// every output file fails as one that cannot be created.
void SetOutputFolder(archive::CUnzipArchive& archive, const char16_t* folder);

}  // namespace workspace
