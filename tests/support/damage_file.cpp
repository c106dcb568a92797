// Damages a file of a copy of the program's folder, for tests of damaged installations:
//
//   damage_file flip <file>   inverts every bit of the byte in the middle of the file
//   damage_file fifo <file>   puts a FIFO (that no one ever writes into) in place of the file
//
// Exit code 0 when the file was damaged, 1 with the reason on standard error otherwise (also for an empty
// file to flip).
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

int flip(const char *path) {
    std::FILE *f = std::fopen(path, "r+b");
    if (!f) {
        std::perror(path);
        return 1;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    int byte = EOF;
    const bool ok = size > 0 && std::fseek(f, size / 2, SEEK_SET) == 0 && (byte = std::fgetc(f)) != EOF &&
                    std::fseek(f, size / 2, SEEK_SET) == 0 && std::fputc(byte ^ 0xFF, f) != EOF;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "%s: the middle byte could not be changed\n", path);
        return 1;
    }
    return 0;
}

int fifo(const char *path) {
    std::remove(path);
    if (::mkfifo(path, 0600) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "flip") == 0)
        return flip(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "fifo") == 0)
        return fifo(argv[2]);
    std::fprintf(stderr, "usage: damage_file flip|fifo <file>\n");
    return 1;
}
