#pragma once

// Entries for the archives the UI tests write.

#include <string>
#include <utility>

#include "tests/support/zip_writer.h"

namespace test_support {

// A stored file `name` holding `data`, with the writer's default date and time.
inline test_support::ZipEntry File(std::string name, std::string data) {
    test_support::ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    return entry;
}

}  // namespace test_support
