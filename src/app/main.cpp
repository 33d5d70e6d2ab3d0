#include "startup.h"

int main(int argc, char **argv)
{
    return runVortane(argc, argv);
}
