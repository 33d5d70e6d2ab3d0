/*
 * Checks an executable for debug information, by a route that depends on its binary format. For
 * ELF files validateExecutable() logs the section names and, when debug information is present,
 * lets mapFromStrings() search the debug strings for a build path to map; sectionBytes() supplies
 * those strings, inflated where needed. For PE files it looks for PDB files instead. Files that
 * pass return early, and those left over reach the message box at the end, if the setting allows
 * it.
 */
#include "executablecheck.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerrunparameters.h"
#include "debuggerservices.h"
#include "peutils.h"

#include <utils/boundedinflate.h>
#include <utils/elfreader.h>
#include <utils/macroexpander.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegExp>
#include <QSet>
#include <QSharedPointer>

#include <cstring>
#include <limits>

namespace Debugger::Internal {

namespace {

// The functions here belong to no QObject class, so this supplies the translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger", text);
}

// Serves both to pick out the sections worth remembering and to list them in the warning, in this
// order.
const QList<QByteArray> &interestingSections()
{
    static const QList<QByteArray> names = {
        ".debug_info", ".debug_abbrev", ".debug_line", ".debug_str", ".debug_loc",
        ".debug_range", ".gdb_index", ".note.gnu.build-id", ".gnu.hash", ".gnu_debuglink"};
    return names;
}

using PatternMappings = QList<QPair<QRegExp, QString>>;

// Pairs each pattern with its macro-expanded target. Targets that expand to nothing are dropped,
// so an empty result tells the caller that no strings need to be read.
PatternMappings expandedPatternMappings()
{
    PatternMappings result;
    const QSharedPointer<SourcePathMappingOptions> options = sourcePathMappingOptions();
    if (!options)
        return result;
    for (const auto &mapping : options->patternMappings) {
        const QString target = Utils::globalMacroExpander()->expand(mapping.second);
        if (!target.isEmpty())
            result.append({mapping.first, target});
    }
    return result;
}

const quint32 sectionCompressed = 0x800;
const quint32 compressionZlib = 1;
// Bounds the memory a section header can ask for, and keeps the size within what a QByteArray can
// hold.
const quint64 largestInflatedSection = 256 * 1024 * 1024;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment matters.
// The bytes 01 02 give 0x0201 in little-endian and 0x0102 in big-endian order. The width must not
// exceed 8.
quint64 readNumber(const uchar *at, int width, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value |= quint64(at[bigEndian ? width - 1 - i : i]) << (8 * i);
    return value;
}

// The section's bytes, inflated when the linker compressed them (this tree's
// own programs are linked so). Empty when they cannot be had.
QByteArray sectionBytes(Utils::ElfReader &reader, const Utils::ElfData &elfData,
                        const QByteArray &sectionName)
{
    const int index = elfData.indexOf(sectionName);
    if (index < 0)
        return QByteArray();
    const QSharedPointer<Utils::ElfMapper> mapper = reader.readSection(sectionName);
    // QByteArray counts in int, so a larger section is treated as unavailable.
    if (!mapper || !mapper->start || mapper->fdlen > quint64(std::numeric_limits<int>::max()))
        return QByteArray();
    const auto data = reinterpret_cast<const uchar *>(mapper->start);
    const quint64 size = mapper->fdlen;
    if (!(elfData.sectionHeaders.at(index).flags & sectionCompressed))
        return QByteArray(mapper->start, int(size)); // the mapping ends with the mapper

    // In the ELF identification, class 2 is 64-bit and data encoding 2 is big-endian. The
    // compression header follows the file's byte order, not the host's.
    const bool is64 = elfData.elfclass == 2;
    const bool bigEndian = elfData.endian == 2;
    // The 64-bit header holds a 4-byte type, 4 reserved bytes, an 8-byte size and an 8-byte
    // alignment, 24 in all; the 32-bit one has three 4-byte fields, 12 in all. Hence the inflated
    // size sits at offset 8 or 4.
    const quint64 headerSize = is64 ? 24 : 12;
    // The length is tested first, so the header fields are read only when they lie within the
    // section.
    if (size < headerSize || readNumber(data, 4, bigEndian) != compressionZlib)
        return QByteArray();
    const quint64 inflatedSize = is64 ? readNumber(data + 8, 8, bigEndian)
                                      : readNumber(data + 4, 4, bigEndian);
    if (inflatedSize == 0 || inflatedSize > largestInflatedSection)
        return QByteArray();
    // Never past the size the header claims, whatever the stream holds.
    const QByteArray inflated = Utils::boundedInflate(mapper->start + headerSize,
                                                      qint64(size - headerSize),
                                                      qint64(inflatedSize), qint64(inflatedSize));
    // A stream that yields less than the header claims counts as a failure; a partial section is
    // not returned.
    return quint64(inflated.size()) == inflatedSize ? inflated : QByteArray();
}

// Walks the section's zero-terminated strings up to the first empty one or the
// section's end; the first string an expression matches adds one mapping.
bool mapFromStrings(Utils::ElfReader &reader, const Utils::ElfData &elfData,
                    const QByteArray &sectionName, const PatternMappings &mappings,
                    DebuggerRunParameters &runParameters)
{
    // An unavailable section comes back empty, which skips the loop and reports that nothing
    // matched.
    const QByteArray bytes = sectionBytes(reader, elfData, sectionName);
    const char *const end = bytes.constData() + bytes.size();
    const char *str = bytes.constData();
    while (str < end && *str) {
        const char *zero = static_cast<const char *>(memchr(str, 0, size_t(end - str)));
        // A last string without its terminator reaches to the section's end; it is still matched
        // before the loop stops.
        const char *stop = zero ? zero : end;
        const QString text = QString::fromLocal8Bit(str, int(stop - str));
        for (const auto &mapping : mappings) {
            // QRegExp keeps the captures of its last match in itself, so a local copy does the
            // matching and cap(1) reads from it.
            QRegExp exp = mapping.first;
            const int pos = exp.indexIn(text);
            if (pos >= 0) {
                // The mapped path is the text before the match plus the first capture. With
                // "(build)/app" and "/data/build/app/main.cpp" the match is at 6, so "/data/" and
                // "build" give "/data/build". Without a capture group only the prefix remains.
                runParameters.sourcePathMap.insert(text.left(pos) + exp.cap(1), mapping.second);
                return true;
            }
        }
        if (!zero)
            break;
        str = zero + 1;
    }
    return false;
}

} // namespace

void validateExecutable(DebuggerRunParameters &runParameters)
{
    if (runParameters.skipExecutableCheck || runParameters.languages == QmlLanguage
            || runParameters.executable.isEmpty()) {
        return;
    }
    const ProjectExplorer::Abi::BinaryFormat format = runParameters.toolChainAbi.binaryFormat();
    if (format != ProjectExplorer::Abi::ElfFormat && format != ProjectExplorer::Abi::PEFormat)
        return;
    // Only the warning depends on this setting: ELF files are examined even when it is off, for
    // the log and the path mappings, while PE files are then skipped.
    const bool warnOnRelease = boolSetting(WarnOnReleaseBuilds);
    QString detailedWarning;
    if (format == ProjectExplorer::Abi::ElfFormat) {
        Utils::ElfReader reader(runParameters.executable);
        const Utils::ElfData elfData = reader.readHeaders();
        const QString error = reader.errorString();

        showMessage(QLatin1String("EXAMINING ") + runParameters.executable, ChannelDebug);
        QByteArray msg = "ELF SECTIONS: ";
        QSet<QByteArray> seen;
        for (const Utils::ElfSectionHeader &header : elfData.sectionHeaders) {
            msg.append(header.name);
            msg.append(' ');
            if (interestingSections().contains(header.name))
                seen.insert(header.name);
        }
        // Logged ahead of the error check, so the names that were read appear even when reading
        // failed.
        showMessage(QString::fromUtf8(msg), ChannelDebug);

        if (!error.isEmpty()) {
            showMessage(QLatin1String("ERROR WHILE READING ELF SECTIONS: ") + error,
                        ChannelDebug);
            return;
        }
        if (elfData.sectionHeaders.isEmpty()) {
            showMessage(QLatin1String("NO SECTION HEADERS FOUND. IS THIS AN EXECUTABLE?"),
                        ChannelDebug);
            return;
        }
        // Debug information settles the question: the function returns without a warning whether
        // or not a mapping is found. The second string section is searched only when the first
        // gave no match.
        if (seen.contains(".debug_info")) {
            const PatternMappings mappings = expandedPatternMappings();
            if (!mappings.isEmpty()
                    && !mapFromStrings(reader, elfData, ".debug_str", mappings, runParameters)) {
                // DWARF 5 keeps the build folder in the line string table.
                mapFromStrings(reader, elfData, ".debug_line_str", mappings, runParameters);
            }
            return;
        }
        // This section names a separate debug file, so a stripped executable that has it brings no
        // warning.
        if (seen.contains(".gnu_debuglink"))
            return;
        for (const QByteArray &name : interestingSections()) {
            detailedWarning += QLatin1Char('\n')
                    + tr("Section %1: %2").arg(QString::fromLatin1(name),
                                               seen.contains(name) ? tr("Found.")
                                                                   : tr("Not found."));
        }
    } else if (format == ProjectExplorer::Abi::PEFormat && warnOnRelease
               && runParameters.masterEngineType == CdbEngineType) {
        QString path = runParameters.executable;
        // An extension in any case is kept: "app" becomes "app.exe", but "APP.EXE" stays as it is.
        if (!path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            path.append(QLatin1String(".exe"));
        QStringList pdbFiles;
        QString errorMessage;
        // One PDB file is enough to skip the warning. If the lookup fails, its error text becomes
        // part of the warning instead.
        if (pdbFilesOfExecutable(path, pdbFiles, &errorMessage) && !pdbFiles.isEmpty())
            return;
        if (!errorMessage.isEmpty())
            detailedWarning += QLatin1Char('\n') + errorMessage;
    } else {
        return;
    }
    if (warnOnRelease) {
        showMessageBox(QMessageBox::Information, tr("Warning"),
                       tr("This does not seem to be a \"Debug\" build.\n"
                          "Setting breakpoints by file name and line number may fail.")
                           + QLatin1Char('\n') + detailedWarning,
                       QMessageBox::Ok);
    }
}

} // namespace Debugger::Internal
