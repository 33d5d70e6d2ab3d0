/*
 * Gets modules, sections, symbols and source files from gdb and hands them to the handlers and
 * views. A request method sends the command, and its reply handler has the console text or the
 * listing file parsed into rows, or reads gdb's records directly. The parsers use no engine state
 * and pass over lines that do not fit their format. Symbol loading works the other way round: it
 * sends sharedlibrary commands and then requests fresh stack and locals. Between source file
 * requests the two name maps persist, and m_sourcesListUpdating keeps a second request from
 * overlapping the first.
 */
#include "gdbengine.h"

#include "../debuggerservices.h"
#include "../moduleshandler.h"
#include "../sourcefileshandler.h"
#include "../stackhandler.h"

#include <core/asynchronousmessagebox.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace Debugger::Internal {

namespace {

// The base name of a module's path, up to its first '.'.
QString moduleBaseName(const QString &path)
{
    return QFileInfo(path).baseName();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Moves `pos` past blanks, then returns the word up to the next blank.
QString nextWord(const QString &line, int *pos)
{
    int i = *pos;
    while (i < line.size() && isBlank(line.at(i)))
        ++i;
    const int start = i;
    while (i < line.size() && !isBlank(line.at(i)))
        ++i;
    *pos = i;
    return line.mid(start, i - start);
}

quint64 readNumber(const QString &text)
{
    // Base 0 accepts 0x1000 as well as decimal text; text that is not a number gives 0.
    return text.toULongLong(nullptr, 0);
}

// The object file a header line of a section listing names, or a null string
// for other lines. gdb 13 writes "Exec file: `PATH', file type T." and
// "Object file: `PATH', ..."; older ones "  Object file: PATH".
QString sectionHeaderPath(const QString &line, bool *isHeader)
{
    static const QString oldPrefix = QLatin1String("  Object file: ");
    *isHeader = true;
    if (line.startsWith(oldPrefix))
        return line.mid(oldPrefix.size());
    for (const char *kind : {"Exec file: `", "Object file: `", "Core file: `"}) {
        const QString prefix = QLatin1String(kind);
        if (!line.startsWith(prefix))
            continue;
        // Searching from the end keeps a path that itself holds a quote whole. Without the file
        // type text the last quote ends the path, and without any quote the rest of the line is
        // taken. Comparing with prefix.size() also catches the -1 of a failed search.
        int end = line.lastIndexOf(QLatin1String("', file type "));
        if (end < prefix.size())
            end = line.lastIndexOf(QLatin1Char('\''));
        if (end < prefix.size())
            end = line.size();
        return line.mid(prefix.size(), end - prefix.size());
    }
    *isHeader = false;
    return QString();
}

} // namespace

// --- Module list

void GdbEngine::reloadModules()
{
    if (state() == InferiorRunOk || state() == InferiorStopOk)
        requestModuleList();
}

void GdbEngine::requestModuleList()
{
    runCommand(DebuggerCommand("info shared", NeedsStoppedInferior,
                               [this](const DebuggerResponse &r) { handleModuleListReply(r); }));
}

// shared-library-row: START END WORD PATH | "No" PATH, after gdb's header line.
QVector<GdbEngine::SharedLibraryRow> GdbEngine::parseSharedLibraries(const QString &console)
{
    QVector<SharedLibraryRow> rows;
    const QStringList lines = console.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        SharedLibraryRow row;
        int pos = 0;
        // A row with addresses: "0x1000 0x2000 Yes /lib/libfoo.so" gives start 0x1000, end 0x2000
        // and symbolsRead true. The words have to be read in this order, as nextWord moves pos
        // along the line.
        if (line.startsWith(QLatin1String("0x"))) {
            row.startAddress = readNumber(nextWord(line, &pos));
            row.endAddress = readNumber(nextWord(line, &pos));
            row.symbolsRead = nextWord(line, &pos) == QLatin1String("Yes");
            // Takes the whole rest of the line, not the next word, so a path with blanks survives.
            QString path = line.mid(pos).trimmed();
            // "Yes (*)": symbols read, but the library has no debug information.
            if (path.startsWith(QLatin1String("(*)")))
                path = path.mid(3).trimmed();
            row.path = path;
        } else {
            const QString trimmed = line.trimmed();
            // A library that is not loaded has blank address columns, so its row begins with "No"
            // after the blanks. The header line, empty lines and the footnote about "(*)" fail
            // this test.
            if (!trimmed.startsWith(QLatin1String("No"))
                    || trimmed.startsWith(QLatin1String("No shared libraries"))) {
                continue;
            }
            pos = line.indexOf(QLatin1String("No"));
            const QString word = nextWord(line, &pos);
            // Turns away a line whose first word merely begins with "No".
            ORB_ASSERT(word == QLatin1String("No"), continue);
            row.path = line.mid(pos).trimmed();
        }
        if (!row.path.isEmpty())
            rows.append(row);
    }
    return rows;
}

void GdbEngine::handleModuleListReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    ModulesHandler *handler = modulesHandler();
    // The host path of a "library-loaded" record outlives the refresh.
    QHash<QString, QString> hostPaths;
    // Collected before the first update, because the modules below are built afresh and would
    // otherwise replace the known entries without their host paths. A module not seen before gets
    // a null string.
    for (const Module &known : handler->modules())
        hostPaths.insert(known.modulePath, known.hostPath);

    const auto update = [&](Module module) {
        module.moduleName = moduleBaseName(module.modulePath);
        module.hostPath = hostPaths.value(module.modulePath);
        handler->updateModule(module);
    };

    const QVector<SharedLibraryRow> rows
            = parseSharedLibraries(QString::fromLocal8Bit(response.consoleStreamOutput));
    for (const SharedLibraryRow &row : rows) {
        Module module;
        module.modulePath = row.path;
        module.startAddress = row.startAddress;
        module.endAddress = row.endAddress;
        // A row without addresses counts as ReadFailed too, since symbolsRead is set only in the
        // branch for rows with addresses.
        module.symbolsRead = row.symbolsRead ? Module::ReadOk : Module::ReadFailed;
        update(module);
    }
    if (!rows.isEmpty())
        return;
    // Debuggers that answer in records instead.
    for (const GdbMi &item : response.data.children()) {
        Module module;
        module.modulePath = QString::fromLocal8Bit(item["path"].data());
        module.symbolsRead = item["state"].data() == "Y" ? Module::ReadOk : Module::ReadFailed;
        module.startAddress = item["loaded_addr"].data().toULongLong(nullptr, 0);
        update(module);
    }
}

void GdbEngine::inspectModules()
{
    ModulesHandler *handler = modulesHandler();
    for (const Module &module : handler->modules()) {
        // Passes back, unchanged, just those modules whose kind of symbols is still unknown.
        if (module.elfData.symbolsType == Utils::UnknownSymbols)
            handler->updateModule(module);
    }
}

// --- Symbol loading

QByteArray GdbEngine::regexpSafePath(const QString &path)
{
    // The result is a pattern, not a path: '.' matches any one character. "/opt/my lib/a.so"
    // becomes ".opt.my.lib.a.so", which still matches the path it came from but may match others
    // as well. Do not use it where gdb expects a file name.
    QByteArray bytes = path.toLocal8Bit();
    for (char &c : bytes) {
        if (c == ' ' || c == '\\' || c == '/')
            c = '.';
    }
    return bytes;
}

void GdbEngine::loadAllSymbols()
{
    // The load goes out first, so that the module list, stack and locals requested after it can
    // reflect the new symbols.
    runCommand(DebuggerCommand("sharedlibrary .*"));
    requestModuleList();
    reloadStack();
    updateLocals();
}

void GdbEngine::loadSymbols(const QString &modulePath)
{
    // The builder refuses a path holding a line break; nothing else in it
    // can reach gdb as a second command.
    runCommand(DebuggerCommand("sharedlibrary " + regexpSafePath(modulePath)));
    requestModuleList();
    reloadStack();
    updateLocals();
}

void GdbEngine::loadStackSymbols()
{
    const Modules modules = modulesHandler()->modules();
    const StackFrames frames = stackHandler()->frames();
    bool sent = false;
    for (const StackFrame &frame : frames) {
        if (frame.function != QLatin1String("??"))
            continue;
        for (const Module &module : modules) {
            // The end address is exclusive: for a module from 0x1000 to 0x2000, a frame at 0x1fff
            // matches and one at 0x2000 does not. A module with both addresses 0 matches no frame.
            if (module.startAddress <= frame.address && frame.address < module.endAddress) {
                runCommand(DebuggerCommand("sharedlibrary " + regexpSafePath(module.modulePath)));
                sent = true;
            }
        }
    }
    // Without a load there is nothing new to show, so the stack and locals are left alone.
    if (!sent)
        return;
    reloadStack();
    updateLocals();
}

// --- Sections

void GdbEngine::requestSectionsOfModule(const QString &moduleName)
{
    // gdb 13 reads "ALLOBJ" as a section name and lists nothing.
    const QByteArray command = m_gdbVersion >= 130000 ? "maint info sections -all-objects"
                                                      : "maint info section ALLOBJ";
    // The listing covers all object files, so the module name travels with the callback to pick
    // out the right part of the reply.
    runCommand(DebuggerCommand(command, NeedsStoppedInferior,
                               [this, moduleName](const DebuggerResponse &r) {
                                   handleModuleSectionsReply(r, moduleName);
                               }));
}

// section-line: ["[N]"] FROM->TO "at" ADDRESS: NAME FLAG..., below the header
// line of the module's object file.
QVector<QStringList> GdbEngine::parseModuleSections(const QString &console,
                                                    const QString &moduleName)
{
    QVector<QStringList> sections;
    // Becomes true at the header whose path equals moduleName; the next header then ends the loop.
    // The comparison is exact, so a name spelled differently from gdb's header yields an empty
    // result.
    bool reading = false;
    const QStringList lines = console.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        bool isHeader = false;
        const QString path = sectionHeaderPath(line, &isHeader);
        if (isHeader) {
            if (reading)
                break;
            reading = path == moduleName;
            continue;
        }
        if (!reading)
            continue;
        QStringList items = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (items.isEmpty())
            continue;
        // The index is optional. Dropping it puts the address range at position 0 in both forms.
        if (items.first().startsWith(QLatin1Char('[')))
            items.removeFirst();
        const QString range = items.value(0);
        const int dash = range.indexOf(QLatin1Char('-'));
        ORB_ASSERT(dash >= 0, continue);
        // For 0x1000->0x1200 the dash is at 6, so left(6) gives 0x1000 and mid(8) starts past the
        // "->". Words missing at the end of a line become null strings through value(), so a
        // record has the five entries that showSectionRecords reads with at().
        sections.append({range.left(dash), range.mid(dash + 2), items.value(2),
                         items.value(3), items.value(4)});
    }
    return sections;
}

void GdbEngine::handleModuleSectionsReply(const DebuggerResponse &response,
                                          const QString &moduleName)
{
    if (response.resultClass != ResultDone)
        return;
    const QVector<QStringList> sections
            = parseModuleSections(QString::fromLocal8Bit(response.consoleStreamOutput), moduleName);
    if (!sections.isEmpty())
        showSectionRecords(moduleName, sections);
}

void GdbEngine::showSectionRecords(const QString &moduleName, const QVector<QStringList> &records)
{
    QVector<ModuleSection> sections;
    sections.reserve(records.size());
    // Needs five entries in a record, in the order parseModuleSections writes them; at() does not
    // tolerate a shorter list.
    for (const QStringList &r : records)
        sections.append({r.at(0), r.at(1), r.at(2), r.at(3), r.at(4)});
    showModuleSections(moduleName, sections);
}

// --- Symbols

void GdbEngine::requestModuleSymbols(const QString &moduleName)
{
    // gdb writes the listing; a folder only we can enter keeps others from
    // placing or reading a file of that name. It goes with the callback.
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath()
                                                  + QLatin1String("/gdbsymbols-XXXXXX"));
    if (!folder->isValid()) {
        showMessage(QLatin1String("CANNOT CREATE A FOLDER FOR THE SYMBOL LISTING: ")
                        + folder->errorString(), ChannelError);
        return;
    }
    const QString fileName = folder->filePath(QLatin1String("gdbsymbols"));
    // Both names go through quoteCommandArgument before they are joined, as a blank separates
    // arguments in the command.
    const QByteArray file = quoteCommandArgument(QDir::toNativeSeparators(fileName).toLocal8Bit());
    const QByteArray module = quoteCommandArgument(moduleName.toLocal8Bit());
    // gdb 13 takes the object file as an option; the older form names nothing there.
    const QByteArray command = m_gdbVersion >= 130000
            ? "maint print msymbols -objfile " + module + ' ' + file
            : "maint print msymbols " + file + ' ' + module;
    // The callback uses folder only to keep it alive: QTemporaryDir removes its directory when
    // destroyed, so without this capture the directory would be gone as soon as this method
    // returns. It is held by shared pointer because QTemporaryDir cannot be copied along with the
    // callback.
    runCommand(DebuggerCommand(command, NeedsStoppedInferior,
                               [this, moduleName, fileName, folder](const DebuggerResponse &r) {
                                   handleModuleSymbolsReply(r, moduleName, fileName);
                               }));
}

// symbol-line: "[" INDEX "] " STATE " 0x" ADDRESS NAME [" section " SECTION " " DEMANGLED]
QVector<QStringList> GdbEngine::parseModuleSymbols(const QString &listing)
{
    QVector<QStringList> symbols;
    const QStringList lines = listing.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('[')))
            continue;
        const int bracket = line.indexOf(QLatin1Char(']'));
        if (bracket < 0)
            continue;
        // Steps over "] " to the state letter. In "[ 7] T 0x1040 main" the bracket is at 3, so
        // posCode is 5, the position of T, and the address is found at 7. The bracket has to be
        // searched for because the width of the index varies.
        const int posCode = bracket + 2;
        const int posAddress = line.indexOf(QLatin1String("0x"), posCode);
        if (posAddress < 0)
            continue;
        int posName = line.indexOf(QLatin1Char(' '), posAddress);
        // A line that ends with its address gets an empty name instead of being dropped.
        if (posName < 0)
            posName = line.size();
        const int posSection = line.indexOf(QLatin1String(" section "));
        const QString state = line.mid(posCode, 1);
        const QString address = line.mid(posAddress, posName - posAddress);
        // Without a section there is no demangled text to split off either, so the name fills both
        // fields and the section stays null.
        if (posSection < 0) {
            const QString name = line.mid(posName);
            symbols.append({address, state, name, QString(), name});
            continue;
        }
        // The lower limit matters when " section " is found ahead of the name: mid() takes a
        // negative length as "up to the end of the line".
        const QString name = line.mid(posName, qMax(0, posSection - posName));
        const int sectionStart = posSection + 10;
        const int blank = line.indexOf(QLatin1Char(' '), sectionStart + 1);
        const QString section = blank < 0 ? line.mid(sectionStart)
                                          : line.mid(sectionStart, blank - sectionStart);
        const QString demangled = blank < 0 ? QString() : line.mid(blank + 1);
        symbols.append({address, state, name, section, demangled});
    }
    return symbols;
}

void GdbEngine::handleModuleSymbolsReply(const DebuggerResponse &response,
                                         const QString &moduleName, const QString &fileName)
{
    QFile file(fileName);
    // The file is opened only after gdb reported success. A refused command and an unreadable
    // listing end in the same message.
    if (response.resultClass != ResultDone || !file.open(QIODevice::ReadOnly)) {
        Core::AsynchronousMessageBox::critical(
                    tr("Cannot Read Symbols"),
                    tr("Cannot read symbols for module \"%1\".").arg(moduleName));
        return;
    }
    const QString listing = QString::fromLocal8Bit(file.readAll());
    file.close();
    file.remove();
    showSymbolRecords(moduleName, parseModuleSymbols(listing));
}

void GdbEngine::showSymbolRecords(const QString &moduleName, const QVector<QStringList> &records)
{
    QVector<ModuleSymbol> symbols;
    symbols.reserve(records.size());
    // The order address, state, name, section, demangled is fixed by parseModuleSymbols; change
    // both together.
    for (const QStringList &r : records)
        symbols.append({r.at(0), r.at(1), r.at(2), r.at(3), r.at(4)});
    showModuleSymbols(moduleName, symbols);
}

// --- Source files

void GdbEngine::requestSourceFiles()
{
    if (state() != InferiorRunOk && state() != InferiorStopOk)
        return;
    // A call made while a reply is outstanding is dropped, not queued.
    if (m_sourcesListUpdating)
        return;
    m_sourcesListUpdating = true;
    runCommand(DebuggerCommand("-file-list-exec-source-files", NeedsStoppedInferior,
                               [this](const DebuggerResponse &r) { handleSourceFilesReply(r); }));
}

void GdbEngine::handleSourceFilesReply(const DebuggerResponse &response)
{
    // Cleared before the result is checked, so a failed request does not block later ones.
    m_sourcesListUpdating = false;
    if (response.resultClass != ResultDone)
        return;
    // A failed reply has returned by now and left both maps as they were. From here they are
    // rebuilt from nothing, so files that gdb no longer lists disappear; the copy serves the
    // comparison at the end.
    const QMap<QString, QString> previous = m_shortToFullName;
    m_shortToFullName.clear();
    m_fullToShortName.clear();
    for (const GdbMi &item : response.data["files"].children()) {
        const QString file = QString::fromLocal8Bit(item["file"].data());
        // Such entries stand for definitions built into the compiler, not for files that could be
        // opened.
        if (file.endsWith(QLatin1String("<built-in>")))
            continue;
        QString full;
        const GdbMi fullName = item["fullname"];
        // A file without a full name still enters the short-name map, with a null path, but gets
        // no reverse entry. When two short names share one full path, the later one wins in the
        // reverse map.
        if (fullName.isValid()) {
            full = normalizeReportedPath(QString::fromLocal8Bit(fullName.data()));
            m_fullToShortName[full] = file;
        }
        m_shortToFullName[file] = full;
    }
    // An unchanged list is not handed over again, which spares the handler a needless refresh.
    if (m_shortToFullName != previous)
        sourceFilesHandler()->setSourceFiles(m_shortToFullName);
}

} // namespace Debugger::Internal
