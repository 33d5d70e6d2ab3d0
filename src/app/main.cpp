#include "startup.h"

int main(int argc, char **argv)
{
    endProcess(runVortane(argc, argv));
}
