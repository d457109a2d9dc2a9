// Reads the user's hive the way a run of the program does, so the benchmark can time it on large
// hives: the recent-file key is opened four times (the framework's list and the view's slots
// each read it, at start and again on the way) and File1 is queried each time.
//
// Usage: hive_tool REGISTRY_DIR
//   REGISTRY_DIR holds HKCU.reg. Prints "File1 TEXT"; exits 1 when the key or value is missing.

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "platform/registry/registry.h"
#include "platform/text_utf.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hive_tool REGISTRY_DIR\n");
        return 2;
    }
    // Set before anything reads the environment; the tool has one thread.
    ::setenv("DUNMERE_REGISTRY_DIR", argv[1], 1);
    std::u16string file1;
    for (int read = 0; read < 4; ++read) {
        const auto key = platform::registry::Key::Open(
            platform::registry::Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List");
        if (!key) {
            return 1;
        }
        char16_t value[260] = {};
        std::uint32_t size = sizeof value;
        if (key->QueryValueW(u"File1", nullptr, value, &size) !=
            platform::registry::kErrorSuccess) {
            return 1;
        }
        file1 = value;
    }
    std::printf("File1 %s\n", platform::Utf16ToUtf8(file1).c_str());
    return 0;
}
