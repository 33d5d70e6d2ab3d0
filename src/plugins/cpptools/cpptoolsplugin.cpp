/*
 * Ties the C++ support into the host program and finds the header that belongs to a source, or the
 * source for a header. The constructor creates the settings and the string table; initialize()
 * then connects the model manager to the symbol index, hands that index to the locator filters and
 * adds pages, menu and template variables. extensionsInitialized() reads the file settings, which
 * the header/source lookup later uses for its prefixes and search paths. The lookup tries its
 * cache, then the disk around the file, then the projects. The plugin pointer and the lookup's
 * cache are file statics, so the static functions work from them without a plugin object in hand.
 */
#include "cpptoolsplugin.h"

#include "cppclassesfilter.h"
#include "cppcodemodelsettings.h"
#include "cppcodemodelsettingspage.h"
#include "cppcodestylesettingspage.h"
#include "cppcurrentdocumentfilter.h"
#include "cppfilesettings.h"
#include "cppfilesettingspage.h"
#include "cppfunctionsfilter.h"
#include "cppincludesfilter.h"
#include "cpplocatordata.h"
#include "cpplocatorfilter.h"
#include "cppmodelmanager.h"
#include "cpptoolsreuse.h"
#include "cpptoolssettings.h"
#include "projectinfo.h"
#include "projectpart.h"
#include "stringtable.h"
#include "symbolsfindfilter.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/vcsmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>

#include <utils/fileutils.h>
#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QtDebug>

namespace CppTools::Internal {

// Set by the constructor and cleared first thing in the destructor. The static functions below can
// be called outside that span, which is why they test it before use.
static CppToolsPlugin *m_instance = nullptr;
// Absolute file path to the absolute path of its header or source.
static QHash<QString, QString> m_headerSourceMapping;

CppToolsPlugin::CppToolsPlugin()
    : m_fileSettings(new CppFileSettings)
    , m_codeModelSettings(new CppCodeModelSettings)
    , m_stringTable(new StringTable)
{
    m_instance = this;
}

namespace {
// The symbol index and the strings of the last plugin whose quit went ahead;
// plain data only, so that nothing of it belongs to a thread or application.
struct KeptAtExit
{
    QHash<QString, IndexItem::Ptr> index;
    QSet<QString> strings;
};
// A plain pointer, not a static object: a static object's destructor would run at process exit and
// free the containers entry by entry, which is the very work the quit avoids.
KeptAtExit *keptAtExit = nullptr;
} // namespace

// Initialized, the model manager is still a child here. A program started again in the
// same process replaces what an earlier quit kept.
CppToolsPlugin::~CppToolsPlugin()
{
    // From here on the settings accessors return null pointers and the lookup falls back to
    // default settings, so nothing reaches a half-destroyed plugin through them.
    m_instance = nullptr;
    // Freeing the index and the strings one by one would be much of the
    // quit; the system takes the whole heap back at once.
    if (m_locatorData && CppModelManager::instance()->endsWithTheProcess()) {
        delete keptAtExit;
        // The strings must be taken before the reset below, which leaves m_stringTable null. Once
        // they are moved out, the reset has little left to free.
        keptAtExit = new KeptAtExit{m_locatorData->takeIndex(), m_stringTable->takeStrings()};
    }
    m_stringTable.reset();
}

CppToolsPlugin *CppToolsPlugin::instance()
{
    return m_instance;
}

QSharedPointer<CppFileSettings> CppToolsPlugin::fileSettings()
{
    return m_instance ? m_instance->m_fileSettings : QSharedPointer<CppFileSettings>();
}

QSharedPointer<CppCodeModelSettings> CppToolsPlugin::codeModelSettings()
{
    return m_instance ? m_instance->m_codeModelSettings : QSharedPointer<CppCodeModelSettings>();
}

StringTable &CppToolsPlugin::stringTable()
{
    // The settings accessors can return a null pointer when there is no plugin, but a reference
    // has no such value. Callers must therefore stay within the plugin's lifetime.
    ORB_HARD_ASSERT(m_instance);
    return *m_instance->m_stringTable;
}

QString CppToolsPlugin::licenseTemplate()
{
    return CppFileSettings::licenseTemplate();
}

Utils::FileName CppToolsPlugin::licenseTemplatePath()
{
    return Utils::FileName::fromString(m_instance ? m_instance->m_fileSettings->licenseTemplatePath
                                                  : QString());
}

// Starts no thread, no timer and no process, reads no image and leaves the
// MIME database alone: all of that waits for the window.
bool CppToolsPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    CppModelManager *modelManager = CppModelManager::instance();
    // As a child, the model manager is deleted by the QObject base class, after the body of the
    // plugin's destructor has run. That body can therefore still ask it whether the process is
    // ending.
    modelManager->setParent(this);
    m_settings = new CppToolsSettings(this);

    if (Core::VcsManager *vcsManager = Core::VcsManager::instance()) {
        connect(vcsManager, &Core::VcsManager::repositoryChanged,
                modelManager, &CppModelManager::updateModifiedSourceFiles);
    }
    if (Core::DocumentManager *documentManager = Core::DocumentManager::instance()) {
        connect(documentManager, &Core::DocumentManager::filesChangedInternally,
                modelManager, [modelManager](const QStringList &files) {
            // The set drops files named twice in one notification. The model manager is also the
            // connection's context object, so the lambda is not called once the manager is gone.
            modelManager->updateSourceFiles(QSet<QString>(files.cbegin(), files.cend()),
                                            ProgressForSeveralFiles);
        });
    }
    if (QSettings *settings = Core::ICore::settings())
        m_codeModelSettings->fromSettings(settings);

    // One index serves the three locator filters below: the model manager's signals update it
    // once, and each filter gets the same pointer. It must exist before they are made.
    m_locatorData = new CppLocatorData(*m_stringTable);
    connect(modelManager, &CppModelManager::documentUpdated,
            m_locatorData, &CppLocatorData::onDocumentUpdated);
    connect(modelManager, &CppModelManager::aboutToRemoveFiles,
            m_locatorData, &CppLocatorData::onAboutToRemoveFiles);
    addAutoReleasedObject(m_locatorData);
    addAutoReleasedObject(new CppLocatorFilter(m_locatorData));
    addAutoReleasedObject(new CppClassesFilter(m_locatorData));
    addAutoReleasedObject(new CppFunctionsFilter(m_locatorData));
    // These two follow the open documents and the projects' files; a host
    // without the editor manager or the project explorer has neither.
    if (Core::EditorManager::instance() && ProjectExplorer::ProjectExplorerPlugin::instance()) {
        addAutoReleasedObject(new CppIncludesFilter);
        addAutoReleasedObject(new CppCurrentDocumentFilter(modelManager, *m_stringTable));
    }
    addAutoReleasedObject(new CppFileSettingsPage(m_fileSettings));
    addAutoReleasedObject(new CppCodeModelSettingsPage(m_codeModelSettings));
    addAutoReleasedObject(new SymbolsFindFilter(modelManager));
    addAutoReleasedObject(new CppCodeStyleSettingsPage);

    // Some hosts run without an action manager; they get no menu.
    if (Core::ActionManager::instance()) {
        Core::ActionContainer *mtools = Core::ActionManager::actionContainer("Vortane.Menu.Tools");
        Core::ActionContainer *mcpptools = Core::ActionManager::createMenu("CppTools.Tools.Menu");
        QMenu *menu = mcpptools->menu();
        menu->setTitle(tr("&C++"));
        menu->setEnabled(true);
        // The Tools menu may not exist in this host. The C++ menu and its commands are still
        // registered, so the shortcuts do not depend on where the menu hangs.
        if (mtools)
            mtools->addMenu(mcpptools);

        const Core::Context context("CppEditor.C++Editor");
        auto *switchAction = new QAction(tr("Switch Header/Source"), this);
        Core::Command *command = Core::ActionManager::registerAction(
                    switchAction, "CppTools.SwitchHeaderSource", context, true);
        command->setDefaultKeySequence(QKeySequence(Qt::Key_F4));
        mcpptools->addAction(command);
        connect(switchAction, &QAction::triggered, this, &CppToolsPlugin::switchHeaderSource);

        auto *inNextSplitAction = new QAction(
                    tr("Open Corresponding Header/Source in Next Split"), this);
        command = Core::ActionManager::registerAction(
                    inNextSplitAction, "CppTools.OpenHeaderSourceInNextSplit", context, true);
        // This is a chord of two strokes, Ctrl+E and then F4, so it does not collide with the
        // plain F4 of the action above. The text goes through tr(), which lets a translation name
        // other keys.
        command->setDefaultKeySequence(QKeySequence(tr("Ctrl+E, F4")));
        mcpptools->addAction(command);
        connect(inNextSplitAction, &QAction::triggered,
                this, &CppToolsPlugin::switchHeaderSourceInNextSplit);
    }

    // The file settings are read later, in extensionsInitialized(). The variables are therefore
    // registered as functions that ask when called; a path fetched here would be the one from
    // before the settings were read.
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    expander->registerVariable("Cpp:LicenseTemplate", tr("The license template."),
                               [] { return CppToolsPlugin::licenseTemplate(); });
    expander->registerFileVariables("Cpp:LicenseTemplatePath",
                                    tr("The configured path to the license template"),
                                    [] { return CppToolsPlugin::licenseTemplatePath().toString(); });
    return true;
}

static void applySuffixes(CppFileSettings *settings)
{
    if (!settings->applySuffixesToMimeDatabase())
        qWarning("Unable to apply cpp suffixes to mime database (cpp mime types not found).\n");
}

// Setting the suffixes parses the MIME database: at coreOpened that would
// still hold up the window's first paint, so it waits for that.
void CppToolsPlugin::extensionsInitialized()
{
    // Reading comes before applying, since the suffixes applied are the ones held in this object.
    if (QSettings *settings = Core::ICore::settings())
        m_fileSettings->fromSettings(settings);
    if (Core::ICore *core = Core::ICore::instance()) {
        // The lambda keeps its own shared pointer, so the settings object lives at least as long
        // as the connection. Without a core there is no first paint to wait for, and the suffixes
        // are applied at once.
        const QSharedPointer<CppFileSettings> fileSettings = m_fileSettings;
        connect(core, &Core::ICore::firstWindowPainted, this, [fileSettings] {
            applySuffixes(fileSettings.data());
        });
    } else {
        applySuffixes(m_fileSettings.data());
    }
}

void CppToolsPlugin::switchHeaderSource()
{
    CppTools::switchHeaderSource();
}

void CppToolsPlugin::switchHeaderSourceInNextSplit()
{
    Core::IDocument *document = Core::EditorManager::currentDocument();
    ORB_ASSERT(document, return);
    const QString otherFile = correspondingHeaderOrSource(document->filePath().toString());
    if (!otherFile.isEmpty())
        Core::EditorManager::openEditor(otherFile, Core::Id(), Core::EditorManager::UseOtherSplit);
}

static QStringList findFilesInProject(const QString &name,
                                      const ProjectExplorer::Project *project)
{
    if (!project)
        return {};
    const Qt::CaseSensitivity cs = Utils::HostOsInfo::fileNameCaseSensitivity();
    // The leading slash makes the whole file name match: "/list.h" fits "/p/src/list.h" but not
    // "/p/src/mylist.h".
    const QString pattern = QLatin1Char('/') + name;
    QStringList result;
    for (const QString &file : project->files(ProjectExplorer::Project::AllFiles)) {
        if (file.endsWith(pattern, cs))
            result.append(file);
    }
    return result;
}

// Suffixes of the types on the other side: a C source looks for C headers,
// the other sources for C++ headers, a header for any source.
static QStringList matchingCandidateSuffixes(ProjectFile::Kind kind)
{
    const Utils::MimeDatabase mdb;
    const auto suffixesOf = [&mdb](const char *mimeType) {
        return mdb.mimeTypeForName(QLatin1String(mimeType)).suffixes();
    };
    switch (kind) {
    // The order of the suffixes matters: the lookup builds its candidate names in this order and
    // stops at the first file it finds, so C suffixes are tried before C++ ones.
    case ProjectFile::CHeader:
    case ProjectFile::CXXHeader:
    case ProjectFile::ObjCHeader:
    case ProjectFile::ObjCXXHeader:
        return suffixesOf("text/x-csrc") + suffixesOf("text/x-c++src")
                + suffixesOf("text/x-objcsrc") + suffixesOf("text/x-objc++src");
    case ProjectFile::CSource:
    case ProjectFile::ObjCSource:
        return suffixesOf("text/x-chdr");
    case ProjectFile::CXXSource:
    case ProjectFile::ObjCXXSource:
    case ProjectFile::CudaSource:
    case ProjectFile::OpenCLSource:
        return suffixesOf("text/x-c++hdr");
    case ProjectFile::Unclassified:
        break;
    }
    return {};
}

// Gives the further names to try for one candidate, which already has the other side's suffix.
// With header prefix "h_" and source prefix "s_", the header candidate "h_list.cpp" yields
// "list.cpp", "s_list.cpp" and "s_h_list.cpp". The unchanged name is not added, as the caller
// already has it, and without configured prefixes the result is empty.
static QStringList baseNameWithAllPrefixes(const QString &baseName, bool isHeader,
                                           const CppFileSettings &settings)
{
    const QStringList &ownPrefixes = isHeader ? settings.headerPrefixes : settings.sourcePrefixes;
    const QStringList &otherPrefixes = isHeader ? settings.sourcePrefixes : settings.headerPrefixes;
    QStringList result;
    for (const QString &prefix : ownPrefixes) {
        if (baseName.startsWith(prefix)) {
            const QString nameWithoutPrefix = baseName.mid(prefix.size());
            result.append(nameWithoutPrefix);
            for (const QString &otherPrefix : otherPrefixes)
                result.append(otherPrefix + nameWithoutPrefix);
        }
    }
    for (const QString &otherPrefix : otherPrefixes)
        result.append(otherPrefix + baseName);
    return result;
}

// Measures how near two paths are by their shared beginning. "/p/a/x.h" shares 7 characters with
// "/p/a/x.cpp" but 3 with "/p/b/x.cpp", so the file in the same folder wins.
static int commonStringLength(const QString &s1, const QString &s2)
{
    const Qt::CaseSensitivity cs = Utils::HostOsInfo::fileNameCaseSensitivity();
    const int length = qMin(s1.length(), s2.length());
    int i = 0;
    while (i < length && QString::compare(s1.at(i), s2.at(i), cs) == 0)
        ++i;
    return i;
}

static QString correspondingHeaderOrSourceInProject(const QFileInfo &fileInfo,
                                                    const QStringList &candidateFileNames,
                                                    const ProjectExplorer::Project *project)
{
    const QString fileName = fileInfo.filePath();
    // The order of names outranks nearness: the first name that the project contains decides, even
    // if a later name has a file closer by. Nearness chooses between files of the same name.
    for (const QString &candidateFileName : candidateFileNames) {
        QString bestFileName;
        int compareValue = 0;
        for (const QString &projectFile : findFilesInProject(candidateFileName, project)) {
            const int value = commonStringLength(fileName, projectFile);
            // The strict comparison keeps the earlier file on a tie, and a path that shares no
            // leading character, with value 0, is never chosen.
            if (value > compareValue) {
                compareValue = value;
                bestFileName = projectFile;
            }
        }
        if (!bestFileName.isEmpty()) {
            const QFileInfo candidateFi(bestFileName);
            // A project can list a file that is not on disk. The search then ends with an empty
            // answer, and no dead path enters the cache.
            ORB_ASSERT(candidateFi.isFile(), return QString());
            m_headerSourceMapping[fileInfo.absoluteFilePath()] = candidateFi.absoluteFilePath();
            m_headerSourceMapping[candidateFi.absoluteFilePath()] = fileInfo.absoluteFilePath();
            return candidateFi.absoluteFilePath();
        }
    }
    return QString();
}

QString CppToolsPlugin::correspondingHeaderOrSource(const QString &fileName, bool *wasHeader)
{
    const ProjectFile::Kind kind = ProjectFile::classify(fileName);
    const bool isHeader = ProjectFile::isHeader(kind);
    // Written before the first return, so the caller learns the kind of its file even when no
    // counterpart is found.
    if (wasHeader)
        *wasHeader = isHeader;

    const QFileInfo fi(fileName);
    const auto cached = m_headerSourceMapping.constFind(fi.absoluteFilePath());
    if (cached != m_headerSourceMapping.constEnd()) {
        // A file that went away since is looked for again.
        if (QFileInfo(cached.value()).isFile())
            return cached.value();
        m_headerSourceMapping.remove(fi.absoluteFilePath());
    }

    if (kind == ProjectFile::Unclassified)
        return QString();

    // completeBaseName() cuts at the last dot, so "list.model.h" gives "list.model". With the
    // suffix "cpp", "widget_p.h" leads to "widget_p.cpp" and then "widget.cpp"; with the suffix
    // "h", "widget.cpp" leads to "widget.h" and then "widget_p.h", so the public header comes
    // first.
    const QString baseName = fi.completeBaseName();
    const QString privateHeaderSuffix = QLatin1String("_p");
    const bool isPrivateHeader = isHeader && baseName.endsWith(privateHeaderSuffix);
    const QStringList suffixes = matchingCandidateSuffixes(kind);

    QStringList candidateFileNames;
    for (const QString &suffix : suffixes)
        candidateFileNames.append(baseName + QLatin1Char('.') + suffix);
    if (isHeader) {
        if (isPrivateHeader) {
            const QString sourceBaseName = baseName.left(baseName.size()
                                                         - privateHeaderSuffix.size());
            for (const QString &suffix : suffixes)
                candidateFileNames.append(sourceBaseName + QLatin1Char('.') + suffix);
        }
    } else {
        const QString privateHeaderBaseName = baseName + privateHeaderSuffix;
        for (const QString &suffix : suffixes)
            candidateFileNames.append(privateHeaderBaseName + QLatin1Char('.') + suffix);
    }

    static const CppFileSettings noSettings;
    const CppFileSettings &settings = m_instance ? *m_instance->m_fileSettings : noSettings;

    const QDir absoluteDir = fi.absoluteDir();
    // The file's own folder is searched first. A relative search path counts from that folder:
    // "../include" seen from "/p/src" becomes "/p/include".
    QStringList candidateDirs(absoluteDir.absolutePath());
    for (const QString &path : isHeader ? settings.sourceSearchPaths : settings.headerSearchPaths)
        candidateDirs.append(QDir::cleanPath(absoluteDir.absoluteFilePath(path)));

    // The loop appends to candidateFileNames, so it must walk a copy: growing a list while
    // iterating over it invalidates the iterators, and the names just made would be expanded
    // again.
    const QStringList fileNamesWithoutPrefixes = candidateFileNames;
    for (const QString &name : fileNamesWithoutPrefixes)
        candidateFileNames += baseNameWithAllPrefixes(name, isHeader, settings);

    // Folders are the outer loop, so place outranks name: a private header beside the source is
    // found before a public one in a search path.
    for (const QString &candidateDir : qAsConst(candidateDirs)) {
        for (const QString &candidateFileName : qAsConst(candidateFileNames)) {
            const QString candidateFilePath = candidateDir + QLatin1Char('/') + candidateFileName;
            const QString normalized = Utils::FileUtils::normalizePathName(candidateFilePath);
            const QFileInfo candidateFi(normalized);
            if (candidateFi.isFile()) {
                m_headerSourceMapping[fi.absoluteFilePath()] = candidateFi.absoluteFilePath();
                // A private header never becomes its source's answer.
                if (!isPrivateHeader)
                    m_headerSourceMapping[candidateFi.absoluteFilePath()] = fi.absoluteFilePath();
                return candidateFi.absoluteFilePath();
            }
        }
    }

    // Not next to the file: the current project, or else every project the
    // code model knows, has the final say.
    if (ProjectExplorer::Project *currentProject = ProjectExplorer::ProjectTree::currentProject())
        return correspondingHeaderOrSourceInProject(fi, candidateFileNames, currentProject);

    if (CppModelManager *modelManager = CppModelManager::instance()) {
        // Reached when there is no current project. The first project with an answer ends the
        // search, so the order of the projects decides between several matches.
        for (const ProjectInfo &projectInfo : modelManager->projectInfos()) {
            const ProjectExplorer::Project *project = projectInfo.project();
            if (!project)
                continue;
            const QString otherFile = correspondingHeaderOrSourceInProject(
                        fi, candidateFileNames, project);
            if (!otherFile.isEmpty())
                return otherFile;
        }
    }
    return QString();
}

void CppToolsPlugin::clearHeaderSourceCache()
{
    // A cached answer is checked for existence only, so one found under earlier prefixes or search
    // paths would stay in use until this call. Failed lookups are not stored, so a newly created
    // file is found without it.
    m_headerSourceMapping.clear();
}

} // namespace CppTools::Internal
