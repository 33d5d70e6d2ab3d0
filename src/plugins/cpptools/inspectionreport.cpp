/*
 * Writes a plain-text report on the code model through one stream, m_out, which starts on standard
 * error and moves to a new log file if the constructor can create one. The constructor writes the
 * start line, a call of a public write method adds one section, and the destructor writes the end
 * line. Enum values become names through small tables indexed by the value. Names and paths in the
 * entries pass through oneLine, so that a stray line break cannot split an entry. Headers carry
 * fold levels from 1 to 4, which nest sections, projects or documents, and their lists.
 */
#include "inspectionreport.h"

#include "cppmodelmanager.h"
#include "workingcopy.h"

#include <core/icore.h>

#include <QDir>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace CppTools {

using CPlusPlus::Document;

namespace {

// Begins with the separator because it is appended straight to the path of the temporary folder.
const char fileBaseName[] = "/orb-codemodelinspection";

// Two blanks a level, so indent(3) gives six.
QString indent(int level)
{
    return QString(level * 2, QLatin1Char(' '));
}

const QString i1 = indent(1);
const QString i2 = indent(2);
const QString i3 = indent(3);
const QString i4 = indent(4);

// Adds the quotes alone; a quote inside the text is not escaped.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString displayPath(const QString &path)
{
    return InspectionReport::oneLine(QDir::toNativeSeparators(path));
}

// In token order; alternative spellings of one kind joined by "/".
const char *const tokenKindNames[] = {
    "T_EOF_SYMBOL", "T_ERROR", "T_CPP_COMMENT", "T_CPP_DOXY_COMMENT", "T_COMMENT",
    "T_DOXY_COMMENT", "T_IDENTIFIER", "T_NUMERIC_LITERAL", "T_CHAR_LITERAL",
    "T_WIDE_CHAR_LITERAL", "T_UTF16_CHAR_LITERAL", "T_UTF32_CHAR_LITERAL", "T_STRING_LITERAL",
    "T_WIDE_STRING_LITERAL", "T_UTF8_STRING_LITERAL", "T_UTF16_STRING_LITERAL",
    "T_UTF32_STRING_LITERAL", "T_RAW_STRING_LITERAL", "T_RAW_WIDE_STRING_LITERAL",
    "T_RAW_UTF8_STRING_LITERAL", "T_RAW_UTF16_STRING_LITERAL", "T_RAW_UTF32_STRING_LITERAL",
    "T_AT_STRING_LITERAL", "T_ANGLE_STRING_LITERAL", "T_AMPER/T_BITAND", "T_AMPER_AMPER/T_AND",
    "T_AMPER_EQUAL/T_AND_EQ", "T_ARROW", "T_ARROW_STAR", "T_CARET/T_XOR",
    "T_CARET_EQUAL/T_XOR_EQ", "T_COLON", "T_COLON_COLON", "T_COMMA", "T_SLASH", "T_SLASH_EQUAL",
    "T_DOT", "T_DOT_DOT_DOT", "T_DOT_STAR", "T_EQUAL", "T_EQUAL_EQUAL", "T_EXCLAIM/T_NOT",
    "T_EXCLAIM_EQUAL/T_NOT_EQ", "T_GREATER", "T_GREATER_EQUAL", "T_GREATER_GREATER",
    "T_GREATER_GREATER_EQUAL", "T_LBRACE", "T_LBRACKET", "T_LESS", "T_LESS_EQUAL", "T_LESS_LESS",
    "T_LESS_LESS_EQUAL", "T_LPAREN", "T_MINUS", "T_MINUS_EQUAL", "T_MINUS_MINUS", "T_PERCENT",
    "T_PERCENT_EQUAL", "T_PIPE/T_BITOR", "T_PIPE_EQUAL/T_OR_EQ", "T_PIPE_PIPE/T_OR", "T_PLUS",
    "T_PLUS_EQUAL", "T_PLUS_PLUS", "T_POUND", "T_POUND_POUND", "T_QUESTION", "T_RBRACE",
    "T_RBRACKET", "T_RPAREN", "T_SEMICOLON", "T_STAR", "T_STAR_EQUAL", "T_TILDE/T_COMPL",
    "T_TILDE_EQUAL", "T_ALIGNAS", "T_ALIGNOF", "T_ASM/T___ASM/T___ASM__", "T_AUTO", "T_BREAK",
    "T_CASE", "T_CATCH", "T_CLASS", "T_CONST/T___CONST/T___CONST__", "T_CONST_CAST",
    "T_CONSTEXPR", "T_CONTINUE", "T_DECLTYPE/T___DECLTYPE", "T_DEFAULT", "T_DELETE", "T_DO",
    "T_DYNAMIC_CAST", "T_ELSE", "T_ENUM", "T_EXPLICIT", "T_EXPORT", "T_EXTERN", "T_FALSE",
    "T_FOR", "T_FRIEND", "T_GOTO", "T_IF", "T_INLINE/T___INLINE/T___INLINE__", "T_MUTABLE",
    "T_NAMESPACE", "T_NEW", "T_NOEXCEPT", "T_NULLPTR", "T_OPERATOR", "T_PRIVATE", "T_PROTECTED",
    "T_PUBLIC", "T_REGISTER", "T_REINTERPRET_CAST", "T_RETURN", "T_SIZEOF", "T_STATIC",
    "T_STATIC_ASSERT", "T_STATIC_CAST", "T_STRUCT", "T_SWITCH", "T_TEMPLATE", "T_THIS",
    "T_THREAD_LOCAL", "T_THROW", "T_TRUE", "T_TRY", "T_TYPEDEF", "T_TYPEID", "T_TYPENAME",
    "T_UNION", "T_USING", "T_VIRTUAL", "T_VOLATILE/T___VOLATILE/T___VOLATILE__", "T_WHILE",
    "T___ATTRIBUTE__/T___ATTRIBUTE", "T___THREAD", "T___TYPEOF__/T_TYPEOF/T___TYPEOF",
    "T_AT_CATCH", "T_AT_CLASS", "T_AT_COMPATIBILITY_ALIAS", "T_AT_DEFS", "T_AT_DYNAMIC",
    "T_AT_ENCODE", "T_AT_END", "T_AT_FINALLY", "T_AT_IMPLEMENTATION", "T_AT_INTERFACE",
    "T_AT_NOT_KEYWORD", "T_AT_OPTIONAL", "T_AT_PACKAGE", "T_AT_PRIVATE", "T_AT_PROPERTY",
    "T_AT_PROTECTED", "T_AT_PROTOCOL", "T_AT_PUBLIC", "T_AT_REQUIRED", "T_AT_SELECTOR",
    "T_AT_SYNCHRONIZED", "T_AT_SYNTHESIZE", "T_AT_THROW", "T_AT_TRY", "T_BOOL", "T_CHAR",
    "T_CHAR16_T", "T_CHAR32_T", "T_DOUBLE", "T_FLOAT", "T_INT", "T_LONG", "T_SHORT", "T_SIGNED",
    "T_UNSIGNED", "T_VOID", "T_WCHAR_T", "T_EMIT", "T_SIGNAL", "T_SLOT", "T_Q_SIGNAL",
    "T_Q_SLOT", "T_Q_SIGNALS", "T_Q_SLOTS", "T_Q_FOREACH", "T_Q_D", "T_Q_Q", "T_Q_INVOKABLE",
    "T_Q_PROPERTY", "T_Q_PRIVATE_PROPERTY", "T_Q_INTERFACES", "T_Q_EMIT", "T_Q_ENUMS",
    "T_Q_FLAGS", "T_Q_PRIVATE_SLOT", "T_Q_DECLARE_INTERFACE", "T_Q_OBJECT", "T_Q_GADGET",
};
// The names are found by position, so this check catches a kind added without a name, as long as
// T_Q_GADGET stays the last kind. It compares counts and cannot see two names that have changed
// places.
static_assert(sizeof(tokenKindNames) / sizeof(tokenKindNames[0]) == CPlusPlus::T_Q_GADGET + 1,
              "one name per token kind");

// A text from a table by index; outside it, empty.
template<int N>
QString fromTable(const char *const (&table)[N], int index)
{
    // N comes from the type of the array, so the limit follows the table when entries are added.
    // With the three check modes, index 2 gives "FastCheck", while 3 and -1 give a null text.
    if (index < 0 || index >= N)
        return QString();
    return QLatin1String(table[index]);
}

} // namespace

// The file name is made of the time to the second and the id. Two reports started in the same
// second with the same id get the same base, which createNewFile settles with a number.
InspectionReport::InspectionReport(const CPlusPlus::Snapshot &globalSnapshot,
                                   const QString &logFileId)
    : m_globalSnapshot(globalSnapshot)
    , m_out(stderr)
{
    QString base = QDir::tempPath() + QLatin1String(fileBaseName)
                   + QDateTime::currentDateTime().toString(QLatin1String("_yyMMdd_hhmmss"));
    if (!logFileId.isEmpty())
        base += QLatin1Char('_') + logFileId;
    m_logFileName = createNewFile(&m_logFile, base, QLatin1String(".txt"));
    if (!m_logFileName.isEmpty()) {
        // Still goes to standard error, so that whoever started the program can read where the
        // report is; what follows goes into the file.
        m_out << "Code model inspection log file is "
              << quoted(QDir::toNativeSeparators(m_logFileName)) << ".\n";
        m_out.flush();
        // Giving the stream a new device resets its codec to the one of the locale, so the codec
        // has to be set after this call and not before.
        m_out.setDevice(&m_logFile);
        // Sources and names are UTF-8; the locale's encoding may not hold them.
        m_out.setCodec("UTF-8");
    }

    m_out << "*** START Code Model Inspection Report for " << Core::ICore::versionString()
          << " from revision " << '\n';
    m_out << "Note: This file contains vim fold markers (\"{{{n\"). "
             "Make use of them via \":set foldmethod=marker\".\n";
}

// Text may still sit in the stream's buffer, so it is flushed while the log file is open. m_out is
// declared after m_logFile and is therefore destroyed first; the other order would leave the
// stream with a pointer to a file that is gone.
InspectionReport::~InspectionReport()
{
    m_out << "*** END Code Model Inspection Report\n";
    m_out.flush();
}

QString InspectionReport::logFileName() const
{
    return m_logFileName;
}

// Level 1 holds the whole list and level 2 a project; writeProjectPart adds levels 3 and 4 below
// it. A project without parts gives its header alone.
void InspectionReport::writeProjectInfos(const QList<ProjectInfo> &projectInfos)
{
    m_out << "Projects loaded: " << projectInfos.size() << "{{{1\n";
    for (const ProjectInfo &info : projectInfos) {
        // The model manager forgets a project before it goes; a gone one
        // shows as the parts do.
        const ProjectExplorer::Project *project = info.project();
        const QString name = project ? oneLine(project->displayName()) : QStringLiteral("<None>");
        const QString file = project ? displayPath(project->projectFilePath().toString())
                                     : QStringLiteral("<None>");
        m_out << i1 << "Project " << name << " (" << file << "){{{2\n";
        for (const ProjectPart::Ptr &part : info.projectParts())
            writeProjectPart(part);
    }
}

// The pointer to the part must not be null. The part itself may have no project, which shows as
// "<None>" for both the name and the file.
void InspectionReport::writeProjectPart(const ProjectPart::Ptr &part)
{
    QString projectName = QStringLiteral("<None>");
    QString projectFilePath = QStringLiteral("<None>");
    if (const ProjectExplorer::Project *project = part->project) {
        projectName = oneLine(project->displayName());
        projectFilePath = displayPath(project->projectFilePath().toString());
    }
    if (!part->projectConfigFile.isEmpty())
        m_out << i3 << "Project Config File: " << oneLine(part->projectConfigFile) << '\n';
    m_out << i2 << "Project Part " << quoted(oneLine(part->id())) << "{{{3\n";
    m_out << i3 << "Project Part Name   : " << oneLine(part->displayName) << '\n';
    m_out << i3 << "Project Name        : " << projectName << '\n';
    m_out << i3 << "Project File        : " << projectFilePath << '\n';
    m_out << i3 << "Lanugage Version    : " << toString(part->languageVersion) << '\n';
    m_out << i3 << "Lanugage Extensions : " << toString(part->languageExtensions) << '\n';
    m_out << i3 << "Qt Version          : " << toString(part->qtVersion) << '\n';

    // An empty list gets no header, here and in the lists below, so a fold that is absent means
    // that the part has no such entries.
    if (!part->files.isEmpty()) {
        m_out << i3 << "Files:{{{4\n";
        for (const ProjectFile &file : qAsConst(part->files))
            m_out << i4 << toString(file.kind) << ": " << oneLine(file.path) << '\n';
    }
    if (!part->toolchainDefines.isEmpty()) {
        m_out << i3 << "Toolchain Defines:{{{4\n";
        writeLines(i4, part->toolchainDefines);
    }
    if (!part->projectDefines.isEmpty()) {
        m_out << i3 << "Project Defines:{{{4\n";
        writeLines(i4, part->projectDefines);
    }
    if (!part->headerPaths.isEmpty()) {
        m_out << i3 << "Header Paths:{{{4\n";
        for (const ProjectPart::HeaderPath &headerPath : qAsConst(part->headerPaths)) {
            m_out << i4 << oneLine(headerPath.path)
                  << (headerPath.type == ProjectPart::HeaderPath::IncludePath ? "(include path)"
                                                                              : "(framework path)")
                  << '\n';
        }
    }
    if (!part->precompiledHeaders.isEmpty()) {
        m_out << i3 << "Precompiled Headers:{{{4\n";
        for (const QString &precompiledHeader : qAsConst(part->precompiledHeaders))
            m_out << i4 << oneLine(precompiledHeader) << '\n';
    }
}

// A final line feed gives a last line of the indentation alone.
void InspectionReport::writeLines(const QString &indent, const QByteArray &text)
{
    // Empty lines inside the text are kept as well, so the lines of the report match those of the
    // text. With CRLF line ends, the carriage return left over by the split becomes a blank
    // through oneLine.
    for (const QByteArray &line : text.split('\n'))
        m_out << indent << oneLine(QString::fromUtf8(line)) << '\n';
}

// The documents of the global snapshot are written in full under a single header. Another snapshot
// is split in two by comparing its documents with m_globalSnapshot, the one given at construction:
// those that differ are written in full, those that match by name alone. The caller decides
// through isGlobalSnapshot; nothing here checks that the snapshot is the one the constructor got.
void InspectionReport::writeSnapshot(const CPlusPlus::Snapshot &snapshot, const QString &title,
                                     bool isGlobalSnapshot)
{
    m_out << "Snapshot " << quoted(title) << "{{{1\n";
    const QList<Document::Ptr> documents = snapshotToList(snapshot);
    if (isGlobalSnapshot) {
        if (!documents.isEmpty()) {
            m_out << i1 << "Globally-Shared documents{{{2\n";
            writeDocuments(documents);
        }
        return;
    }

    QList<Document::Ptr> shared;
    QList<Document::Ptr> unshared;
    for (const Document::Ptr &document : documents) {
        const Document::Ptr global = m_globalSnapshot.document(document->fileName());
        // A document counts as shared when the global snapshot has one under the same file name
        // with the same fingerprint. A file that the global snapshot lacks gives a null pointer
        // here and lands among the unshared ones.
        if (global && global->fingerprint() == document->fingerprint())
            shared.append(document);
        else
            unshared.append(document);
    }
    if (!unshared.isEmpty()) {
        m_out << i1 << "Not-Globally-Shared documents:{{{2\n";
        writeDocuments(unshared);
    }
    if (!shared.isEmpty()) {
        m_out << i1 << "Globally-Shared documents{{{2\n";
        // Names are enough here, since the details of these documents belong to the section of the
        // global snapshot.
        writeDocuments(shared, true);
    }
}

// Keeps the order of the list. With skipDetails a document takes one quoted line; otherwise it
// opens a fold of level 3 with its lists at level 4.
void InspectionReport::writeDocuments(const QList<Document::Ptr> &documents, bool skipDetails)
{
    for (const Document::Ptr &document : documents) {
        const QString fileName = oneLine(document->fileName());
        if (skipDetails) {
            m_out << i2 << quoted(fileName) << '\n';
            continue;
        }

        m_out << i2 << "Document " << quoted(fileName) << "{{{3\n";
        m_out << i3 << "Last Modified  : " << toString(document->lastModified()) << '\n';
        m_out << i3 << "Revision       : " << toString(document->revision()) << '\n';
        m_out << i3 << "Editor Revision: " << toString(document->editorRevision()) << '\n';
        m_out << i3 << "Check Mode     : " << toString(document->checkMode()) << '\n';
        m_out << i3 << "Tokenized      : " << toString(document->isTokenized()) << '\n';
        m_out << i3 << "Parsed         : " << toString(document->isParsed()) << '\n';
        // Looked up in the model manager while the report is written, so it shows the parts of
        // that moment, which may differ from those at the time the document was parsed.
        m_out << i3 << "Project Parts  : " << oneLine(partsForFile(document->fileName())) << '\n';

        // The unresolved includes are put in front, so the list as a whole does not follow the
        // order of lines; the line number in the entry tells the place.
        const QList<Document::Include> includes = document->unresolvedIncludes()
                                                  + document->resolvedIncludes();
        if (!includes.isEmpty()) {
            m_out << i3 << "Includes:{{{4\n";
            for (const Document::Include &include : includes) {
                m_out << i4 << "at line " << include.line() << ": "
                      << oneLine(toString(include)) << " ==> "
                      << oneLine(include.resolvedFileName()) << '\n';
            }
        }

        const QList<Document::DiagnosticMessage> diagnostics = document->diagnosticMessages();
        if (!diagnostics.isEmpty()) {
            m_out << i3 << "Diagnostic Messages:{{{4\n";
            for (const Document::DiagnosticMessage &message : diagnostics) {
                // The cast picks the toString overload that answers a name instead of a number;
                // level 1 shows as "Error".
                const auto level = Document::DiagnosticMessage::Level(message.level());
                m_out << i4 << "at " << message.line() << ":" << message.column() << ", "
                      << toString(level) << ": " << oneLine(message.text()) << '\n';
            }
        }

        const QList<CPlusPlus::Macro> macros = document->definedMacros();
        if (!macros.isEmpty()) {
            m_out << i3 << "(Un)Defined Macros:{{{4\n";
            for (const CPlusPlus::Macro &macro : macros) {
                m_out << i4 << "at line " << macro.line() << ": " << oneLine(macro.toString())
                      << '\n';
            }
        }

        const QList<Document::MacroUse> macroUses = document->macroUses();
        if (!macroUses.isEmpty()) {
            m_out << i3 << "Macro Uses:{{{4\n";
            for (const Document::MacroUse &use : macroUses) {
                // The second number is the length of the macro's name, not the name itself. The
                // offsets after it count UTF-16 units, as positions in a QString do, and not bytes
                // of the UTF-8 source.
                m_out << i4 << "at line " << use.beginLine() << ", "
                      << use.macro().name().size() << ", begin=" << use.utf16Begin()
                      << ", end=" << use.utf16End() << ", "
                      << (use.macro().isFunctionLike() ? "function-like" : "object-like")
                      << ", args=" << use.arguments().size() << '\n';
            }
        }

        // The text as it is: the marker line tells where it ends.
        const QString source = QString::fromUtf8(document->utf8Source());
        // A document that holds no source text gets no such section, not even the end marker.
        if (!source.isEmpty())
            m_out << i4 << "Source:{{{4\n" << source << "\n<<<EOF\n";
    }
}

void InspectionReport::writeWorkingCopy(const WorkingCopy &workingCopy)
{
    m_out << "Working Copy contains " << workingCopy.size() << " entries{{{1\n";
    const WorkingCopy::Table &elements = workingCopy.elements();
    // Of the pair stored for a file only the second value is written, as its revision. The entries
    // come in the table's own order.
    for (auto it = elements.cbegin(), end = elements.cend(); it != end; ++it) {
        m_out << i1 << "rev=" << it.value().second << ", " << oneLine(it.key().toString())
              << '\n';
    }
}

void InspectionReport::writeMergedEntities(const ProjectPart::HeaderPaths &mergedHeaderPaths,
                                           const QByteArray &mergedMacros)
{
    m_out << "Merged Entities{{{1\n";
    m_out << i2 << "Merged Header Paths{{{2\n";
    for (const ProjectPart::HeaderPath &headerPath : mergedHeaderPaths) {
        m_out << i3 << oneLine(headerPath.path)
              << (headerPath.isFrameworkPath() ? " (framework path)" : " (include path)") << '\n';
    }
    m_out << i2 << "Merged Defines{{{2\n";
    // Written with its own line ends and without indentation. The text is expected to end with a
    // line feed, since the header of a following section is written directly after it.
    m_out << QString::fromUtf8(mergedMacros);
}

QString InspectionReport::toString(const QDateTime &dateTime)
{
    // Documents keep their file's time in UTC; the report shows the local time.
    return dateTime.toLocalTime().toString(QLatin1String("hh:mm:ss dd.MM.yy"));
}

QString InspectionReport::toString(unsigned value)
{
    return QString::number(value);
}

QString InspectionReport::toString(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString InspectionReport::toString(Document::CheckMode checkMode)
{
    // The names follow the values of the enum. A new mode has to be entered at its own position,
    // or the values after it show the wrong name.
    static const char *const names[] = {"Unchecked", "FullCheck", "FastCheck"};
    return fromTable(names, int(checkMode));
}

QString InspectionReport::toString(Document::DiagnosticMessage::Level level)
{
    static const char *const names[] = {"Warning", "Error", "Fatal"};
    return fromTable(names, int(level));
}

QString InspectionReport::toString(ProjectPart::LanguageVersion languageVersion)
{
    // The versions count from 0 in this order: 4 gives "CXX03", 7 gives "CXX17" and 8 an empty
    // text.
    static const char *const names[] = {"C89", "C99", "C11", "CXX98",
                                        "CXX03", "CXX11", "CXX14", "CXX17"};
    return fromTable(names, int(languageVersion));
}

QString InspectionReport::toString(ProjectPart::LanguageExtensions languageExtensions)
{
    // The extensions are bit flags and several can be set at once, so a table indexed by the value
    // would not do. The flags for GNU and Objective-C together give "GnuExtensions,
    // ObjectiveCExtensions"; no flag gives an empty text.
    static const QPair<ProjectPart::LanguageExtension, const char *> names[] = {
        {ProjectPart::GnuExtensions, "GnuExtensions"},
        {ProjectPart::MicrosoftExtensions, "MicrosoftExtensions"},
        {ProjectPart::BorlandExtensions, "BorlandExtensions"},
        {ProjectPart::OpenMPExtensions, "OpenMPExtensions"},
        {ProjectPart::ObjectiveCExtensions, "ObjectiveCExtensions"},
    };
    QStringList set;
    for (const auto &entry : names) {
        if (languageExtensions & entry.first)
            set.append(QLatin1String(entry.second));
    }
    return set.join(QLatin1String(", "));
}

QString InspectionReport::toString(ProjectPart::QtVersion qtVersion)
{
    static const char *const names[] = {"UnknownQt", "NoQt", "Qt4", "Qt5"};
    // The values start one below the first index of the table, hence the shift: -1 gives
    // "UnknownQt", 0 gives "NoQt" and 2 gives "Qt5".
    return fromTable(names, int(qtVersion) + 1);
}

QString InspectionReport::toString(ProjectFile::Kind kind)
{
    // Eleven kinds, from 0 for "Unclassified" to 10 for "OpenCLSource"; the order has to match the
    // enum here too.
    static const char *const names[] = {"Unclassified", "CHeader", "CSource", "CXXHeader",
                                        "CXXSource", "ObjCHeader", "ObjCSource", "ObjCXXHeader",
                                        "ObjCXXSource", "CudaSource", "OpenCLSource"};
    return fromTable(names, int(kind));
}

QString InspectionReport::toString(CPlusPlus::Kind tokenKind)
{
    return fromTable(tokenKindNames, int(tokenKind));
}

QString InspectionReport::toString(const ProjectPart::HeaderPaths &headerPaths)
{
    QStringList lines;
    for (const ProjectPart::HeaderPath &headerPath : headerPaths) {
        // Both values go in through one call of arg, so a path that itself contains "%2" stays as
        // it is. Two chained calls would replace that part of the path with the kind.
        lines.append(QString::fromLatin1("%1 (%2 path)")
                         .arg(QDir::toNativeSeparators(headerPath.path),
                              headerPath.isFrameworkPath() ? QLatin1String("framework")
                                                           : QLatin1String("include")));
    }
    return lines.join(QLatin1Char('\n'));
}

// No line feed follows the last entry, and an empty list gives an empty text.
QString InspectionReport::toString(const QStringList &paths)
{
    QStringList lines;
    for (const QString &path : paths)
        lines.append(QDir::toNativeSeparators(path));
    return lines.join(QLatin1Char('\n'));
}

QString InspectionReport::toString(const QVector<ProjectFile> &projectFiles)
{
    QStringList paths;
    for (const ProjectFile &file : projectFiles)
        paths.append(file.path);
    // Sorted before the separators are converted, so the order does not depend on the separator of
    // the platform. A path listed twice appears twice.
    paths.sort();
    return toString(paths);
}

QString InspectionReport::toString(const Document::Include &include)
{
    const QString name = include.unresolvedFileName();
    // Any type other than a quoted include gets angle brackets.
    if (include.type() == CPlusPlus::Client::QuotedInclude)
        return QLatin1Char('"') + name + QLatin1Char('"');
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString InspectionReport::partsForFile(const QString &fileName)
{
    QStringList names;
    // A file that belongs to no part gives an empty text. Parts with the same display name are not
    // merged, so a name can appear more than once.
    for (const ProjectPart::Ptr &part : CppModelManager::instance()->projectPartsForFile(fileName))
        names.append(part->displayName);
    return names.join(QLatin1Char(','));
}

QList<Document::Ptr> InspectionReport::snapshotToList(const CPlusPlus::Snapshot &snapshot)
{
    QList<Document::Ptr> documents;
    // The list holds shared pointers, so the documents stay alive even if the snapshot changes or
    // goes away afterwards.
    for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it)
        documents.append(it.value());
    return documents;
}

QString InspectionReport::oneLine(const QString &text)
{
    QString line = text;
    // A character is replaced by one blank, so the length stays the same and a CRLF pair gives two
    // blanks. The loop changes the copy; the caller's text keeps its line breaks.
    for (QChar &c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return line;
}

// With the suffix ".txt" the names tried are base.txt, base-1.txt and so on up to base-999.txt.
// Creating the file is itself the test for a free name: with a separate check beforehand, another
// process could take the name in between.
QString InspectionReport::createNewFile(QFile *file, const QString &base, const QString &suffix)
{
    // Owner-only from the first moment: a file made readable and narrowed
    // later could be opened by another user in between.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = attempt == 0 ? base + suffix
                                           : base + QLatin1Char('-') + QString::number(attempt)
                                                 + suffix;
#ifdef Q_OS_UNIX
        // O_EXCL makes the system create the file or fail, also when the name is a symbolic link.
        // Mode 0600 gives read and write to the owner alone, and O_CLOEXEC keeps the descriptor
        // out of programs started later.
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // A taken name is the one error worth another try. A folder that is gone or a lack of
            // rights would fail in the same way for the next name.
            if (errno == EEXIST)
                continue;
            return QString();
        }
        // AutoCloseHandle hands the descriptor to the QFile, which closes it later; if opening
        // fails, the descriptor is still ours and is closed here. A QFile opened this way knows no
        // file name, so the caller has to keep the one returned.
        if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return QString();
        }
        return name;
#else
        file->setFileName(name);
        // NewOnly does the work of O_EXCL here: opening fails if the file exists.
        if (file->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly)) {
            file->setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return name;
        }
        // Failing although no such file exists points to a cause other than a taken name, so
        // further numbers would not help.
        if (!file->exists())
            return QString();
#endif
    }
    return QString();
}

} // namespace CppTools
