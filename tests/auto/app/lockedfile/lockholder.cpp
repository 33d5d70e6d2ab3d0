// lockedfile_holder <path> read|write block|noblock
// Prints "locked" or "busy", then holds the lock until a line or the end of
// standard input arrives.

#include "qtlockedfile.h"

#include <cstdio>
#include <cstring>

using SharedTools::QtLockedFile;

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    QtLockedFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadWrite))
        return 3;
    const QtLockedFile::LockMode mode = std::strcmp(argv[2], "read") == 0
            ? QtLockedFile::ReadLock : QtLockedFile::WriteLock;
    const bool locked = file.lock(mode, std::strcmp(argv[3], "block") == 0);
    std::puts(locked ? "locked" : "busy");
    std::fflush(stdout);
    if (!locked)
        return 1;
    char line[16];
    std::fgets(line, sizeof(line), stdin);
    return 0;
}
