// The ELF reader over a file of the input's bytes: headers, every section
// handed out by name and a core file's notes must stay inside the file.

#include "fuzzapplication.h"

#include <utils/elfreader.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("binary", data, size);
    Utils::ElfReader reader(path);
    const Utils::ElfData elf = reader.readHeaders();
    const bool read = !elf.sectionHeaders.isEmpty() || !elf.programHeaders.isEmpty();
    // Headers come only from a file that starts like one.
    if (read && (size < 64 || memcmp(data, "\x7f" "ELF", 4) != 0))
        std::abort();
    // A second read gives what the first gave.
    if (reader.readHeaders().sectionHeaders.size() != elf.sectionHeaders.size())
        std::abort();
    const char *begin = reinterpret_cast<const char *>(data);
    for (const Utils::ElfSectionHeader &section : elf.sectionHeaders) {
        const QSharedPointer<Utils::ElfMapper> mapper = reader.readSection(section.name);
        if (!mapper)
            std::abort();
        if (!mapper->start)
            continue;
        const Utils::ElfSectionHeader &found = elf.sectionHeaders.at(elf.indexOf(section.name));
        if (mapper->fdlen != found.size || found.offset > size || found.size > size - found.offset)
            std::abort();
        // The bytes handed out are the file's own.
        if (mapper->fdlen && memcmp(mapper->start, begin + found.offset, size_t(mapper->fdlen)))
            std::abort();
    }
    reader.readCoreNotes();
    return 0;
}
