#include "startup.h"

int main(int argc, char **argv)
{
    endProcessWhenRunEnds();
    return runVortane(argc, argv);
}
