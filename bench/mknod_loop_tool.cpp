// The file system's floor for making many empty files in one folder: a bare loop of mknodat
// creating COUNT empty regular files named file000000.txt, file000001.txt, ... (the base names
// of the open flow's archive) in the empty folder DIR. Prints the seconds the loop took.
//
// Usage: mknod_loop_tool DIR COUNT

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mknod_loop_tool DIR COUNT\n");
        return 2;
    }
    const int folder = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    const auto start = std::chrono::steady_clock::now();
    char name[32];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "file%06ld.txt", i);
        if (::mknodat(folder, name, S_IFREG | 0644, 0) != 0) {
            std::perror(name);
            return 1;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("seconds %.6f files %ld\n", took.count(), count);
    ::close(folder);
    return 0;
}
