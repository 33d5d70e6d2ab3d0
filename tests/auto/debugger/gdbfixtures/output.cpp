// Writes its arguments, one per line, to standard output, and a line to
// standard error, so a test can check both and how the arguments arrived.
#include <cstdio>

int main(int argc, char *argv[])
{
    std::printf("argc %d\n", argc - 1);
    for (int i = 1; i < argc; ++i)
        std::printf("arg [%s]\n", argv[i]);
    std::fflush(stdout);
    std::fprintf(stderr, "to standard error\n");
    return 0;
}
