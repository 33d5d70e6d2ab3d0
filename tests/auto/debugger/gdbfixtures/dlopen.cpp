// Loads the library given as its argument (or VORTANE_GDB_PLUGIN's) with
// dlopen and calls into it, for the module list.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : VORTANE_PLUGIN_PATH;
    void *handle = dlopen(path, RTLD_NOW);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Fn = int (*)(int);
    auto fn = reinterpret_cast<Fn>(dlsym(handle, "fixturePluginValue"));
    const int value = fn ? fn(14) : 0;
    std::printf("%d\n", value); // line 18: the library is loaded
    dlclose(handle);
    return value == 42 ? 0 : 1;
}
