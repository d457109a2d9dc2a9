// Runs one archive operation the way the program does, for the benchmarks:
//   archive_tool extract-all ARCHIVE OUTDIR
//   archive_tool placeholders ARCHIVE OUTDIR
// ARCHIVE and OUTDIR are host paths (OUTDIR ASCII). Prints the number of extraction workers
// (DUNMERE_EXTRACT_WORKERS sets it) and the peak resident set size after the operation; message
// boxes go to standard error. Exit status 0 on success.

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "archive/extraction_pool.h"
#include "archive/unzip_archive.h"
#include "platform/device_path.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: archive_tool extract-all|placeholders ARCHIVE OUTDIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Usage();
    }
    const std::string operation = argv[1];
    if (operation != "extract-all" && operation != "placeholders") {
        return Usage();
    }
    const std::u16string archivePath = platform::DevicePathFromHost(argv[2]);
    const std::u16string outputDir = platform::DevicePathFromHost(argv[3]);
    std::string outputBytes;
    for (const char16_t c : outputDir) {
        if (c >= 0x80) {
            std::fprintf(stderr, "archive_tool: OUTDIR must be ASCII\n");
            return 2;
        }
        outputBytes.push_back(static_cast<char>(c));
    }

    archive::CUnzipArchive archive;
    archive.SetPath(archivePath.c_str());
    archive.SetOutputDir(outputBytes.c_str());
    const int ok = operation == "extract-all" ? archive.ExtractAll() : archive.CreatePlaceholders();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("workers: %u\n", archive::ExtractionWorkerCount());
    std::printf("peak RSS: %ld KiB\n", usage.ru_maxrss);
    return ok == 1 ? 0 : 1;
}
