// Inverts every bit of the byte in the middle of a file, for tests that damage a copy of the program's files:
//
//   flip_byte <file>
//
// Exit code 0 when the byte was changed, 1 with the reason on standard error otherwise (also for an empty
// file).
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flip_byte <file>\n");
        return 1;
    }
    std::FILE *f = std::fopen(argv[1], "r+b");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    int byte = EOF;
    const bool ok = size > 0 && std::fseek(f, size / 2, SEEK_SET) == 0 && (byte = std::fgetc(f)) != EOF &&
                    std::fseek(f, size / 2, SEEK_SET) == 0 && std::fputc(byte ^ 0xFF, f) != EOF;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "%s: the middle byte could not be changed\n", argv[1]);
        return 1;
    }
    return 0;
}
