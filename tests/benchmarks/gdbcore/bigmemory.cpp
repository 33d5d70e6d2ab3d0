// Touches as many MiB as its argument says, then aborts: a large core.
#include <cstdlib>
#include <cstring>
int main(int argc, char **argv)
{
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    char *block = static_cast<char *>(std::malloc(mib << 20));
    if (!block)
        return 1;
    std::memset(block, 0x5a, mib << 20);
    std::abort();
}
