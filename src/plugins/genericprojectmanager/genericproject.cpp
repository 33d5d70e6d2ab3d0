/*
 * Keeps a project's file list and include paths in step with text lists beside the project file,
 * and feeds them to the project tree and the C++ code model. Both lists are held in three forms:
 * bytes, to notice changes on disk; raw lines, to write back what an edit does not touch; and
 * resolved absolute paths, for use. Loading runs from refresh through parseProject to
 * updateCodeModel. An edit first calls readChangedLists, then changes a copy of the raw lines,
 * writes it with writeList and refreshes, so that the members follow the disk again.
 */
#include "genericproject.h"

#include "customexecutablerunconfiguration.h"
#include "genericprojectconstants.h"
#include "genericprojectfile.h"
#include "genericprojectnode.h"
#include "manager.h"

#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/messagemanager.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectpartbuilder.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/target.h>
#include <utils/filereader.h>
#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

GenericProject::GenericProject(Manager *manager, const QString &fileName)
    : m_manager(manager),
      m_fileName(fileName)
{
    setId(Constants::PROJECT_ID);
    setProjectContext(Core::Context(Constants::PROJECT_CONTEXT));
    setProjectLanguages(Core::Context("CXX"));

    const QFileInfo info(fileName);
    const QDir dir = info.dir();
    // Only the last suffix is cut: for demo.core.x the name is demo.core, and the file list is
    // demo.core.files.
    m_projectName = info.completeBaseName();
    m_filesFileName = QFileInfo(dir, m_projectName + QLatin1String(".files")).absoluteFilePath();
    m_includesFileName
        = QFileInfo(dir, m_projectName + QLatin1String(".includes")).absoluteFilePath();
    m_configFileName = QFileInfo(dir, m_projectName + QLatin1String(".config")).absoluteFilePath();

    // The option given with each document matches what its file feeds: the file list Files, the
    // includes and the config file Configuration, the project file everything. Nothing is read
    // yet; fromMap makes the first refresh.
    m_projectFile = new GenericProjectFile(this, m_fileName, Everything);
    const QList<Core::IDocument *> documents{
        m_projectFile, new GenericProjectFile(this, m_filesFileName, Files),
        new GenericProjectFile(this, m_includesFileName, Configuration),
        new GenericProjectFile(this, m_configFileName, Configuration)};
    Core::DocumentManager::addDocuments(documents);

    m_rootNode = new GenericProjectNode(this, m_projectFile);
    QList<FileNode *> listNodes;
    for (const QString &name : {m_filesFileName, m_includesFileName, m_configFileName})
        listNodes.append(new FileNode(Utils::FileName::fromString(name), ProjectFileType, false));
    m_rootNode->addFileNodes(listNodes);

    // The tree can be deleted before the project. Clearing the pointer keeps refresh and the
    // destructor from using a dead node.
    whenTreeDeleted([this] { m_rootNode = nullptr; });
}

GenericProject::~GenericProject()
{
    m_codeModelFuture.cancel();
    // A node that hangs in a parent folder is left to that parent; only a detached one is deleted
    // here.
    if (m_rootNode && !m_rootNode->parentFolderNode())
        delete m_rootNode;
}

QString GenericProject::displayName() const
{
    return m_projectName;
}

Core::IDocument *GenericProject::document() const
{
    return m_projectFile;
}

IProjectManager *GenericProject::projectManager() const
{
    return m_manager;
}

ProjectNode *GenericProject::rootProjectNode() const
{
    return m_rootNode;
}

// The mode is ignored: each one gets the same resolved paths, which existed when the list was last
// read.
QStringList GenericProject::files(FilesMode) const
{
    return m_files;
}

QStringList GenericProject::includePaths() const
{
    return m_includePaths;
}

QString GenericProject::filesFileName() const
{
    return m_filesFileName;
}

QString GenericProject::includesFileName() const
{
    return m_includesFileName;
}

QString GenericProject::configFileName() const
{
    return m_configFileName;
}

// These are names for make, not labels: the step's panel shows them as they stand and the step
// passes them on.
QStringList GenericProject::buildTargets()
{
    return {QStringLiteral("all"), QStringLiteral("clean")};
}

// The options pick which lists are read again. The code model is updated in any case, because it
// also depends on the config file, which parseProject does not read.
void GenericProject::refresh(RefreshOptions options)
{
    QSet<QString> oldFiles;
    // Copied before parseProject replaces m_files, so that the root node gets the former list
    // beside the new one.
    if (options & Files)
        oldFiles = QSet<QString>(m_files.cbegin(), m_files.cend());
    parseProject(options);
    if ((options & Files) && m_rootNode)
        m_rootNode->refresh(oldFiles);
    updateCodeModel();
}

// Returns the bytes of the list, or an empty array if it cannot be read. The error is set on every
// call: empty after a good read and for a file that does not exist, otherwise the reason. Only the
// error tells an unreadable list from an empty one.
QByteArray GenericProject::readList(const QString &fileName, QString *error)
{
    // A list comes with the project's folder: it may be a FIFO, a link to a
    // device or huge, and is read on the GUI thread.
    Utils::FileReader reader;
    QString readError;
    const bool read = reader.fetch(fileName, QIODevice::NotOpen, maxListSize, &readError);
    // A list need not exist.
    *error = read || !QFileInfo::exists(fileName) ? QString() : readError;
    return read ? reader.data() : QByteArray();
}

// readError carries the message of the previous read, so the same failure is reported once and not
// at every refresh. A good read clears it, after which a new failure is shown again. writeList
// later refuses to write while it is set.
QByteArray GenericProject::readListReporting(const QString &fileName, QString *readError)
{
    QString error;
    QByteArray data = readList(fileName, &error);
    if (!error.isEmpty() && error != *readError) {
        Core::MessageManager::write(tr("%1. The project \"%2\" uses none of its lines.")
                                        .arg(error, displayName()));
    }
    *readError = error;
    return data;
}

void GenericProject::parseProject(RefreshOptions options)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (options & Files) {
        // resolveEntries appends to these indexes, so leftovers of the former read would point at
        // the wrong lines.
        m_lineIndexes.clear();
        m_filesData = readListReporting(m_filesFileName, &m_filesReadError);
        m_rawFileList = decodeLines(m_filesData, &m_filesFormat);
        m_files = resolveEntries(m_rawFileList, projectFolder(), environment, &m_lineIndexes);
    }
    if (options & Configuration) {
        m_includesData = readListReporting(m_includesFileName, &m_includesReadError);
        m_rawIncludeList = decodeLines(m_includesData, &m_includesFormat);
        m_includePaths = resolveEntries(m_rawIncludeList, projectFolder(), environment);
    }
    // Sent last, so that when both lists are read a receiver finds the new include paths along
    // with the new files.
    if (options & Files)
        emit fileListChanged();
}

void GenericProject::updateCodeModel()
{
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    if (!modelManager)
        return;
    // A run still working on the former lists is of no use once a new one follows.
    m_codeModelFuture.cancel();

    CppTools::ProjectInfo info(this);
    CppTools::ProjectPartBuilder builder(info);
    builder.setQtVersion(CppTools::ProjectPart::NoQt);
    builder.setIncludePaths(m_includePaths);
    builder.setConfigFileName(m_configFileName);
    for (const Core::Id &language : builder.createProjectPartsForFiles(m_files))
        addProjectLanguage(language);
    info.finish();
    m_codeModelFuture = modelManager->updateProjectInfo(info);
}

namespace {

// The generic UTF-16 and UTF-32 codecs write in the host's byte order; the
// one the mark gave keeps the file's.
const QTextCodec *byteOrderCodec(const QTextCodec *codec, const QByteArray &data)
{
    // The marks FE FF and 00 00 FE FF give the big-endian codec, other data under these two names
    // the little-endian one. Any other codec passes through unchanged.
    const QByteArray name = codec->name();
    if (name == "UTF-16")
        return QTextCodec::codecForName(data.startsWith("\xfe\xff") ? "UTF-16BE" : "UTF-16LE");
    if (name == "UTF-32") {
        // The length is given because the mark starts with zero bytes, at which a plain C string
        // would end.
        return QTextCodec::codecForName(data.startsWith(QByteArray("\0\0\xfe\xff", 4))
                                            ? "UTF-32BE" : "UTF-32LE");
    }
    return codec;
}

} // namespace

// Chooses a codec, then splits at line feeds; format may be null. The bytes "a\r\nb\n" split into
// "a\r", "b" and an empty rest; the rest is dropped and the carriage return cut, which leaves a
// and b. Blank lines in between stay, so an index matches the line's place in the file.
QStringList GenericProject::decodeLines(const QByteArray &data, Utils::TextFileFormat *format)
{
    Utils::TextFileFormat detected = Utils::TextFileFormat::detect(data);
    QString text;
    if (detected.codec) {
        detected.codec = byteOrderCodec(detected.codec, data);
        text = detected.codec->toUnicode(data);
    } else {
        // The import writes UTF-8, so does a new list; a list that is no
        // UTF-8 was written in the locale's encoding and keeps it. Latin-1
        // gives every byte back when written, so that a rewrite keeps the
        // lines it does not change.
        const QTextCodec *candidates[] = {QTextCodec::codecForName("UTF-8"),
                                          QTextCodec::codecForLocale(),
                                          QTextCodec::codecForName("ISO-8859-1")};
        // Takes the first codec that finds no invalid or cut-off sequence. In the bytes 63 61 66
        // E9, the E9 opens a UTF-8 sequence that never ends, so the locale's codec is tried; if
        // that is UTF-8 as well, Latin-1 reads "café".
        for (const QTextCodec *codec : candidates) {
            QTextCodec::ConverterState state;
            text = codec->toUnicode(data.constData(), data.size(), &state);
            detected.codec = codec;
            if (state.invalidChars == 0 && state.remainingChars == 0)
                break;
        }
    }
    // Stored before the return for empty text, because writeList needs a codec for an empty or
    // absent list too.
    if (format)
        *format = detected;
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line feed ends a line; after the last one there is none.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Reads and decodes in one call without using the project's members. error may be null, and a
// missing file gives no lines and no error.
QStringList GenericProject::readLines(const QString &fileName, Utils::TextFileFormat *format,
                                      QString *error)
{
    QString readError;
    const QStringList lines = decodeLines(readList(fileName, &readError), format);
    if (error)
        *error = readError;
    return lines;
}

// Puts the variable's value in place of each $$(NAME), or nothing if it is unset. With A set to
// lib, $$(A)/x matches 5 characters at 0 and becomes lib/x, and the search goes on at 0 + 3.
QString GenericProject::expandReferences(const QString &text,
                                         const QProcessEnvironment &environment)
{
    // Up to the first ")": a line may name several variables.
    static const QRegularExpression reference(QStringLiteral("\\$\\$\\((.+?)\\)"));
    if (!text.contains(QLatin1String("$$(")))
        return text;
    QString result = text;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch match = reference.match(result, from);
        if (!match.hasMatch())
            return result;
        const QString value = environment.value(match.captured(1));
        result.replace(match.capturedStart(), match.capturedLength(), value);
        // Goes on behind the inserted value: a reference inside a value stays as it is, so a
        // variable that names itself cannot loop for ever.
        from = match.capturedStart() + value.size();
    }
}

QStringList GenericProject::resolveEntries(const QStringList &lines, const QString &baseDirectory,
                                           const QProcessEnvironment &environment,
                                           QHash<QString, QList<int>> *lineIndexes)
{
    QStringList result;
    QSet<QString> seen;
    for (int i = 0; i < lines.size(); ++i) {
        QString entry = lines.at(i).trimmed();
        if (entry.isEmpty())
            continue;
        entry = expandReferences(entry, environment);
        // Comes before the home folder test, so that ~\src counts as ~/src. A backslash can
        // therefore not be part of a listed name.
        entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (entry.startsWith(QLatin1String("~/")))
            entry = QDir::homePath() + entry.mid(1);
        entry = QDir::cleanPath(entry);
        // A line made only of an unset variable is empty by now; joined to the base it would name
        // the base directory itself.
        if (entry.isEmpty())
            continue;
        // Qt reads a leading ':' as its own resources; here it begins a file name.
        const bool absolute = !entry.startsWith(QLatin1Char(':')) && QDir::isAbsolutePath(entry);
        const QString path = QDir::cleanPath(
            absolute ? entry : baseDirectory + QLatin1Char('/') + entry);
        // A line whose file is missing yields no path and no index, so removeFiles and setFiles
        // leave it in the list.
        if (!QFileInfo::exists(path))
            continue;
        // Noted before the duplicate test, so that removing a file finds each line that names it.
        if (lineIndexes)
            (*lineIndexes)[path].append(i);
        if (!seen.contains(path)) {
            seen.insert(path);
            result.append(path);
        }
    }
    return result;
}

QString GenericProject::projectFolder() const
{
    return QFileInfo(m_fileName).absolutePath();
}

// For the project folder /p, the path /p/src/a.cpp gives src/a.cpp. The folder itself gives a dot,
// as resolveEntries would skip an empty line.
QString GenericProject::relativePath(const QString &path) const
{
    const QString relative = QDir(projectFolder()).relativeFilePath(path);
    return relative.isEmpty() ? QStringLiteral(".") : relative;
}

// Edits work on the raw lines by index, so after an outside change they would drop the wrong lines
// or write over new ones. Comparing the bytes and the read error finds such a change, and only the
// lists that differ are read again.
void GenericProject::readChangedLists()
{
    RefreshOptions changed;
    QString error;
    // readList sets the error that the right-hand side of || compares, so the read has to stand
    // first.
    if (readList(m_filesFileName, &error) != m_filesData || error != m_filesReadError)
        changed |= Files;
    if (readList(m_includesFileName, &error) != m_includesData || error != m_includesReadError)
        changed |= Configuration;
    if (changed)
        refresh(changed);
}

// Adds a line for each path, and one for its folder unless that is an include path already:
// /p/src/a.cpp and /p/src/b.cpp add two file lines but src only once.
bool GenericProject::addFiles(const QStringList &filePaths)
{
    readChangedLists();
    QStringList newList = m_rawFileList;
    // Holds resolved folders, so a folder is recognised however its line is spelled.
    QSet<QString> includes(m_includePaths.cbegin(), m_includePaths.cend());
    QStringList newIncludes = m_rawIncludeList;
    for (const QString &path : filePaths) {
        newList.append(relativePath(path));
        const QString directory = QDir::cleanPath(QFileInfo(path).absolutePath());
        if (!includes.contains(directory)) {
            includes.insert(directory);
            newIncludes.append(relativePath(directory));
        }
    }
    // Both results are stored before they are combined, so a failed file list does not keep the
    // include list from being written.
    const bool filesWritten = writeList(newList, m_filesFileName, m_filesFormat, m_filesReadError);
    const bool includesWritten = writeList(newIncludes, m_includesFileName, m_includesFormat,
                                           m_includesReadError);
    refresh(Everything);
    return filesWritten && includesWritten;
}

namespace {

void showFileError(const QString &text)
{
    Utils::showPlainMessageBox(QMessageBox::Critical, Core::ICore::mainWindow(),
                               QCoreApplication::translate("Utils::FileUtils", "File Error"),
                               text);
}

QStringList withoutLines(const QStringList &lines, const QSet<int> &dropped)
{
    QStringList kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (!dropped.contains(i))
            kept.append(lines.at(i));
    }
    return kept;
}

} // namespace

// The paths must have the resolved form that files() returns, because m_lineIndexes is keyed by
// it; an unknown path drops nothing. All lines that name a file go, whatever their spelling.
bool GenericProject::removeFiles(const QStringList &filePaths)
{
    readChangedLists();
    QSet<int> dropped;
    for (const QString &path : filePaths) {
        for (int index : m_lineIndexes.value(path))
            dropped.insert(index);
    }
    QStringList newList = withoutLines(m_rawFileList, dropped);
    const bool written = writeList(newList, m_filesFileName, m_filesFormat, m_filesReadError);
    refresh(Files);
    return written;
}

// Changes the first line that names the file, in place and in relative form. The new name must
// exist on disk by the refresh to appear in files(), since resolveEntries skips missing paths.
bool GenericProject::renameFile(const QString &filePath, const QString &newFilePath)
{
    readChangedLists();
    QStringList newList = m_rawFileList;
    const QList<int> indexes = m_lineIndexes.value(filePath);
    if (!indexes.isEmpty())
        newList[indexes.first()] = relativePath(newFilePath);
    const bool written = writeList(newList, m_filesFileName, m_filesFormat, m_filesReadError);
    refresh(Files);
    return written;
}

// Reaches the wanted set while leaving other lines alone: with a and b listed and b and c wanted,
// the lines of a go, those of b stay as written and c is appended. Equal sets write nothing.
bool GenericProject::setFiles(const QStringList &filePaths)
{
    readChangedLists();
    const QSet<QString> wanted(filePaths.cbegin(), filePaths.cend());
    // The dialog picks files only: a listed directory is never unchecked.
    QSet<QString> listed;
    for (const QString &path : qAsConst(m_files)) {
        if (!QFileInfo(path).isDir())
            listed.insert(path);
    }
    if (wanted == listed)
        return true;
    QSet<int> dropped;
    for (const QString &path : qAsConst(listed)) {
        if (!wanted.contains(path)) {
            for (int index : m_lineIndexes.value(path))
                dropped.insert(index);
        }
    }
    QStringList newList = withoutLines(m_rawFileList, dropped);
    // Keeps a path that is given twice from getting two lines.
    QSet<QString> appended;
    for (const QString &path : filePaths) {
        if (!listed.contains(path) && !appended.contains(path)) {
            appended.insert(path);
            newList.append(relativePath(path));
        }
    }
    const bool written = writeList(newList, m_filesFileName, m_filesFormat, m_filesReadError);
    refresh(Files);
    return written;
}

// On failure the user has already seen a message when this returns false. Each line ends in a line
// feed, the last one too, which matches what decodeLines takes off.
bool GenericProject::writeList(const QStringList &lines, const QString &fileName,
                               const Utils::TextFileFormat &format, const QString &readError)
{
    // What the project holds of a refused list is no reason to write over it.
    if (!readError.isEmpty()) {
        showFileError(tr("%1. The list is not written over.").arg(readError));
        return false;
    }
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    QString error;
    bool result = false;
    // The codec would write a substitute for a name it cannot encode, and the
    // line would name no file any more.
    if (!format.codec->canEncode(text)) {
        error = tr("The encoding \"%1\" of \"%2\" cannot represent every character of the "
                   "names to write. The file was not changed.")
                    .arg(QString::fromLatin1(format.codec->name()),
                         QDir::toNativeSeparators(fileName));
    } else {
        // Our own write is no outside change: the caller refreshes instead.
        Core::DocumentManager::expectFileChange(fileName);
        result = format.writeFile(fileName, text, &error);
        // Called after a failed write as well, so that later outside changes to the file are
        // noticed again.
        Core::DocumentManager::unexpectFileChange(fileName);
    }
    if (!result)
        showFileError(error);
    return result;
}

// Restores the base state, then needs at least one target. A target without a build configuration
// is removed, and one that lacks only a run configuration gets a custom executable. The lists are
// read last, so a failed restore reads none.
Project::RestoreResult GenericProject::fromMap(const QVariantMap &map, QString *errorMessage)
{
    const RestoreResult result = Project::fromMap(map, errorMessage);
    if (result != Ok)
        return result;

    addTargetForDefaultKit();
    if (targets().isEmpty()) {
        if (errorMessage) {
            *errorMessage = tr("Cannot open project \"%1\": no kit is configured.")
                                .arg(QDir::toNativeSeparators(m_fileName));
        }
        return Error;
    }
    for (Target *target : targets()) {
        if (!target->activeBuildConfiguration())
            removeTarget(target);
        else if (!target->activeRunConfiguration())
            target->addRunConfiguration(new CustomExecutableRunConfiguration(target));
    }
    refresh(Everything);
    return Ok;
}

} // namespace GenericProjectManager::Internal
