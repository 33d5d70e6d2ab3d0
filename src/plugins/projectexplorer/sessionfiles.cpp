// The session manager's sessions as files: listing, saving, loading,
// creating, cloning, renaming and deleting them.

#include "sessionmanager.h"
#include "sessionmanager_p.h"

#include "project.h"
#include "projectexplorerplugin.h"

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/id.h>
#include <core/modemanager.h>
#include <core/progressmanager/progressmanager.h>

#include <utils/filereader.h>
#include <utils/persistentsettings.h>
#include <utils/plaintext.h>
#include <utils/stylehelper.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace ProjectExplorer {

namespace {
// The session that heads the list made by sessions(). isDefaultSession() compares with the same
// text in its own literal, so the two must change together.
const char kDefaultSession[] = "default";
const char kSessionDocType[] = "OrbelinSession";
// Used both to build a file name and to filter the folder listing, so sessions already on disk are
// found only as long as this text stays the same.
const char kSessionSuffix[] = ".qws";
// Looked up in the application settings, not in a session file.
const char kStartupSessionKey[] = "ProjectExplorer/StartupSession";
// The keys from here down belong to the session file. sessionData() writes them and the restore
// functions read them back, so changing the text of one makes existing files lose that entry on
// load.
const char kCascadeKey[] = "CascadeSetActive";
const char kColorKey[] = "Color";
const char kEditorSettingsKey[] = "EditorSettings";
const char kDependenciesKey[] = "ProjectDependencies";
const char kProjectListKey[] = "ProjectList";
const char kStartupProjectKey[] = "StartupProject";
// Keeps stored values apart from the other keys: ActiveMode is written as value-ActiveMode, and
// its bare name goes into the valueKeys list, from which restoreValues() learns what to look up.
const char kValuePrefix[] = "value-";
const char kValueKeysKey[] = "valueKeys";
} // namespace

// The state is created by the SessionManager constructor and deleted by its destructor, so the
// functions that use it need a living SessionManager.
static SessionManagerPrivate *data()
{
    return SessionManagerPrivate::instance();
}

// Project paths are compared as these plain strings, here and in the dependency map, so the stored
// text must match exactly.
static QString projectPath(const Project *project)
{
    return project->projectFilePath().toString();
}

// Lets the progress display repaint during a load. Key presses and mouse clicks stay queued for a
// later run of the event loop, so the user cannot start another action on a half-loaded session.
static void processLoadEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Does nothing without a mode manager, as when the session runs without the shell.
static void activateMode(Core::Id modeId)
{
    if (!Core::ModeManager::instance())
        return;
    Core::ModeManager::activateMode(modeId);
    Core::ModeManager::setFocusToCurrentMode();
}

// The name goes into a file name unchanged, so it must stay one file in the
// resource folder, and one that a listing finds again.
bool SessionManager::isValidSessionName(const QString &session)
{
    // A leading dot makes a hidden file on Unix, which QDir::Files leaves out of a listing. An
    // empty name would leave the bare suffix, which starts with a dot as well.
    if (session.isEmpty() || session.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : session) {
        // Slashes lead into another folder and a colon has a meaning of its own in Windows paths.
        // The test is the same on each platform, so "a/b" and "c:x" are refused everywhere.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
                || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QStringList SessionManager::sessions()
{
    SessionManagerPrivate *d = data();
    // The folder is read only while the cached list is empty; afterwards creating, cloning and
    // deleting update the list themselves. The default session goes in even when the folder holds
    // no files, so the list is not empty after a read.
    if (d->sessions.isEmpty()) {
        const QDir sessionDir(Core::ICore::userResourcePath());
        // Sorting by time puts the most recently modified session first, right behind the default
        // one.
        const QFileInfoList files = sessionDir.entryInfoList(
                    {QLatin1String("*") + QLatin1String(kSessionSuffix)}, QDir::Files,
                    QDir::Time);
        for (const QFileInfo &file : files) {
            // Only the last suffix is cut off, so "a.b.qws" gives "a.b".
            const QString name = file.completeBaseName();
            // The default session is put in front by hand below, so a file of its own must not
            // list it a second time. Names that the other methods would refuse are left out.
            if (!isDefaultSession(name) && isValidSessionName(name))
                d->sessions.append(name);
        }
        d->sessions.prepend(QLatin1String(kDefaultSession));
    }
    return d->sessions;
}

// Only builds a string: the file need not exist, and the name has to pass isValidSessionName() for
// the result to stay in the resource folder.
Utils::FileName SessionManager::sessionNameToFileName(const QString &session)
{
    return Utils::FileName::fromString(Core::ICore::userResourcePath() + QLatin1Char('/')
                                       + session + QLatin1String(kSessionSuffix));
}

QString SessionManager::lastSession()
{
    QSettings *settings = Core::ICore::settings();
    return settings ? settings->value(QLatin1String(kStartupSessionKey)).toString() : QString();
}

// Only adds the name to the list. The file appears with the first save() made while that session
// is active, which is why loadSession() and cloneSession() accept a session without a file.
bool SessionManager::createSession(const QString &session)
{
    if (!isValidSessionName(session) || sessions().contains(session))
        return false;
    // Index 0 is taken by the default session. The call of sessions() above has filled the list,
    // so index 1 is in range.
    data()->sessions.insert(1, session);
    return true;
}

// Reads the source as a load would, so a FIFO or an endless file fails
// instead of stalling the copy; never writes over an existing file.
static bool copySessionFile(const QString &source, const QString &target)
{
    Utils::FileReader reader;
    if (!reader.fetch(source, QIODevice::NotOpen, Utils::PersistentSettingsReader::maxFileSize,
                      nullptr)) {
        return false;
    }
    QFile file(target);
    // NewOnly makes the test for an existing file and the creation a single step, so no other file
    // can appear between the two.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // write() may have filled only a buffer, so flush() is needed to learn of a full disk. After a
    // failure the partial file is removed, or a later listing would offer it as a session.
    if (file.write(reader.data()) == reader.data().size() && file.flush())
        return true;
    file.remove();
    return false;
}

bool SessionManager::cloneSession(const QString &name, const QString &cloneName)
{
    SessionManagerPrivate *d = data();
    if (!isValidSessionName(name) || !isValidSessionName(cloneName)
            || !d->sessions.contains(name)) {
        return false;
    }
    const QString source = sessionNameToFileName(name).toString();
    // A session that has not been saved yet has no file, and its clone is then just another name
    // in the list. The list changes only after the copy has worked.
    if (QFileInfo::exists(source)
            && !copySessionFile(source, sessionNameToFileName(cloneName).toString())) {
        return false;
    }
    d->sessions.insert(1, cloneName);
    return true;
}

// Renames by copying: clone under the new name, switch to the clone if the session is active, then
// delete the old one. Deletion comes last, so a failure in an earlier step leaves the old session
// in place.
bool SessionManager::renameSession(const QString &name, const QString &newName)
{
    SessionManagerPrivate *d = data();
    if (!isValidSessionName(name) || !isValidSessionName(newName))
        return false;
    // Noted before the switch, because loadSession() changes d->sessionName.
    const bool renamingActive = name == d->sessionName;
    // The clone is to carry what the user sees now.
    if (renamingActive && !isDefaultVirgin() && !save())
        return false;
    if (!cloneSession(name, newName))
        return false;
    // loadSession() gives false only before it takes over the new name, so the old session is
    // still the active one here and just the clone has to be undone.
    if (renamingActive && !loadSession(newName)) {
        d->sessions.removeOne(newName);
        QFile::remove(sessionNameToFileName(newName).toString());
        return false;
    }
    return deleteSession(name);
}

// Does not unload the session; renameSession() switches away from an active one first. The result
// tells whether a file was removed from disk.
bool SessionManager::deleteSession(const QString &session)
{
    SessionManagerPrivate *d = data();
    if (!isValidSessionName(session) || !d->sessions.contains(session))
        return false;
    d->sessions.removeOne(session);
    QFile file(sessionNameToFileName(session).toString());
    return file.exists() && file.remove();
}

// Only asks, and leaves the deletion to the caller.
bool SessionManager::confirmSessionDelete(const QString &session)
{
    return Utils::showPlainMessageBox(QMessageBox::Question,
                                      Core::ICore::mainWindow(), tr("Delete Session"),
                                      tr("Delete session %1?").arg(session),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Two hex digits for each channel, padded with a zero: red 10, green 128 and blue 255 give
// "#0a80ff", which the QColor constructor reads back on load. Alpha is not kept.
static QString colorName(const QColor &color)
{
    return QString::fromLatin1("#%1%2%3")
            .arg(color.red(), 2, 16, QLatin1Char('0'))
            .arg(color.green(), 2, 16, QLatin1Char('0'))
            .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

// Reads the live projects, editors and values, so it has to run before a session switch closes or
// clears them.
static QVariantMap sessionData(const SessionManagerPrivate *d)
{
    QVariantMap data;
    if (d->startupProject)
        data.insert(QLatin1String(kStartupProjectKey), projectPath(d->startupProject));

    const QColor color = Utils::StyleHelper::requestedBaseColor();
    if (color.isValid())
        data.insert(QLatin1String(kColorKey), colorName(color));

    QStringList projectFiles;
    for (const Project *project : d->projects)
        projectFiles.append(projectPath(project));
    // Projects that could not be opened stay in the file, so one failed load does not drop them
    // for good. If the user chooses to remove them, failedProjects is emptied and the next save
    // leaves them out.
    for (const QString &failed : d->failedProjects) {
        if (!projectFiles.contains(failed))
            projectFiles.append(failed);
    }
    data.insert(QLatin1String(kProjectListKey), projectFiles);
    data.insert(QLatin1String(kCascadeKey), d->cascadeSetActive);

    QVariantMap dependencies;
    for (auto it = d->depMap.cbegin(); it != d->depMap.cend(); ++it)
        dependencies.insert(it.key(), it.value());
    data.insert(QLatin1String(kDependenciesKey), dependencies);

    const QByteArray editorState = Core::EditorManager::instance()
            ? Core::EditorManager::saveState() : QByteArray();
    // The editor state is binary, so it is stored as Base64 text; restoreEditors() decodes it.
    data.insert(QLatin1String(kEditorSettingsKey), editorState.toBase64());

    for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
        data.insert(QLatin1String(kValuePrefix) + it.key(), it.value());
    data.insert(QLatin1String(kValueKeysKey), QStringList(d->values.keys()));
    return data;
}

bool SessionManager::save()
{
    SessionManagerPrivate *d = data();
    // Comes before sessionData() collects anything, so that values set by listeners in response
    // still reach the file.
    emit instance()->aboutToSaveSession();

    const Utils::FileName fileName = sessionNameToFileName(d->sessionName);
    // One writer is kept for as long as the file name stays the same, and is replaced once another
    // session is active.
    if (!d->writer || d->writerFileName != fileName) {
        delete d->writer;
        d->writer = new Utils::PersistentSettingsWriter(fileName,
                                                        QLatin1String(kSessionDocType));
        d->writerFileName = fileName;
    }

    const bool result = d->writer->save(sessionData(d), Core::ICore::mainWindow());
    if (!result) {
        Utils::showPlainMessageBox(QMessageBox::Warning, Core::ICore::dialogParent(),
                                   tr("Error while saving session"),
                                   tr("Could not save session to file %1")
                                   .arg(fileName.toUserOutput()));
    }
    return result;
}

// Keeps the open projects the new session lists too, at the front, and
// returns the files still to open.
static QStringList keepSharedProjects(SessionManagerPrivate *d, QStringList fileList)
{
    QList<Project *> toRemove;
    const QList<Project *> projects = d->projects;
    for (Project *project : projects) {
        // Takes one list entry off for each open project found there. With A and B open and B and
        // C listed, B stays open, A is removed and C is returned.
        const int index = fileList.indexOf(projectPath(project));
        if (index >= 0)
            fileList.removeAt(index);
        else
            toRemove.append(project);
    }
    SessionManager::removeProjects(toRemove);
    return fileList;
}

static void restoreValues(SessionManagerPrivate *d, const Utils::PersistentSettingsReader &reader)
{
    const QStringList keys = reader.restoreValue(QLatin1String(kValueKeysKey)).toStringList();
    for (const QString &key : keys)
        d->values.insert(key, reader.restoreValue(QLatin1String(kValuePrefix) + key));
}

static void restoreProjects(SessionManagerPrivate *d, const QStringList &fileList)
{
    // Counts each file as failed at first and strikes out those that opened, so a file missing
    // from the result still ends up as failed.
    d->failedProjects = fileList;
    if (fileList.isEmpty())
        return;
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProjects(fileList);
    // A failure is reported but does not end the load; the projects that did open are used.
    if (!result)
        ProjectExplorerPlugin::showOpenProjectFailure(result);
    for (const Project *project : result.projects())
        d->failedProjects.removeAll(projectPath(project));
    // A path listed twice names a project that is open by now.
    for (const Project *project : result.alreadyOpen())
        d->failedProjects.removeAll(projectPath(project));
}

// Dependencies of or on projects that failed to open are dropped.
static void restoreDependencies(SessionManagerPrivate *d,
                                const Utils::PersistentSettingsReader &reader)
{
    // Relies on failedProjects being final, so it runs after restoreProjects(). If A depends on B
    // and C, and C failed, A keeps B alone.
    const QVariantMap dependencies = reader.restoreValue(QLatin1String(kDependenciesKey)).toMap();
    for (auto it = dependencies.cbegin(); it != dependencies.cend(); ++it) {
        if (d->failedProjects.contains(it.key()))
            continue;
        QStringList values;
        for (const QString &value : it.value().toStringList()) {
            if (!d->failedProjects.contains(value))
                values.append(value);
        }
        d->depMap.insert(it.key(), values);
    }
}

static void restoreStartupProject(SessionManagerPrivate *d,
                                  const Utils::PersistentSettingsReader &reader)
{
    const QString startupProject = reader.restoreValue(QLatin1String(kStartupProjectKey)).toString();
    if (!startupProject.isEmpty()) {
        for (Project *project : qAsConst(d->projects)) {
            if (projectPath(project) == startupProject) {
                SessionManager::setStartupProject(project);
                break;
            }
        }
    }
    // removeProjects() may already have picked a project kept from the previous session. That
    // choice stands when the stored path matches no open project.
    if (d->startupProject)
        return;
    if (!startupProject.isEmpty())
        qWarning() << "Could not find startup project" << startupProject;
    if (!d->projects.isEmpty())
        SessionManager::setStartupProject(d->projects.first());
}

static void restoreEditors(const Utils::PersistentSettingsReader &reader)
{
    const QVariant editorSettings = reader.restoreValue(QLatin1String(kEditorSettingsKey));
    if (!editorSettings.isValid() || !Core::EditorManager::instance())
        return;
    // Comes after the projects are open, because configureEditor() looks up the project of an
    // editor when the editor is created.
    Core::EditorManager::restoreState(QByteArray::fromBase64(editorSettings.toByteArray()));
    SessionManager::advanceSessionLoadProgress();
}

static void askUserAboutFailedProjects(SessionManagerPrivate *d)
{
    if (d->failedProjects.isEmpty())
        return;
    QStringList paths;
    // The box shows rich text, so characters of a path that have a meaning in HTML must be
    // escaped.
    for (const QString &path : qAsConst(d->failedProjects))
        paths.append(QDir::toNativeSeparators(path).toHtmlEscaped());
    QMessageBox box(QMessageBox::Warning,
                    SessionManager::tr("Failed to restore project files"),
                    SessionManager::tr("Could not restore the following project files:<br><b>%1</b>")
                    .arg(paths.join(QLatin1String("<br>"))));
    box.setTextFormat(Qt::RichText);
    box.addButton(SessionManager::tr("Keep projects in Session"), QMessageBox::AcceptRole);
    QPushButton *removeButton = box.addButton(SessionManager::tr("Remove projects from Session"),
                                              QMessageBox::DestructiveRole);
    box.exec();
    // Closing the box in another way keeps the projects.
    if (box.clickedButton() == removeButton)
        d->failedProjects.clear();
}

// Everything that a session file holds beyond its project list, with the
// progress shown meanwhile; returns the mode to show.
static Core::Id restoreSessionFile(SessionManagerPrivate *d, const QString &session,
                                   const Utils::PersistentSettingsReader &reader,
                                   const QStringList &fileList)
{
    // With the flag cleared, a later switch saves this session even if it is the default one.
    d->virginSession = false;
    d->future.reportStarted();
    if (Core::ProgressManager::instance()) {
        Core::ProgressManager::addTask(d->future.future(), SessionManager::tr("Loading Session"),
                                       "ProjectExplorer.SessionFile.Load");
    }
    d->future.setProgressRange(0, 1);
    d->future.setProgressValue(0);

    // The values have to be in place before the signal, so that listeners can read them, and
    // before the active mode is looked up below.
    restoreValues(d, reader);
    emit SessionManager::instance()->aboutToLoadSession(session);

    const QString modeName = SessionManager::value(QLatin1String("ActiveMode")).toString();
    Core::Id modeId = modeName.isEmpty() ? Core::Id("Edit") : Core::Id::fromString(modeName);

    const QColor color(reader.restoreValue(QLatin1String(kColorKey)).toString());
    if (color.isValid())
        Utils::StyleHelper::setBaseColor(color);

    d->future.setProgressRange(0, fileList.count() + 2);
    d->future.setProgressValue(1);
    processLoadEvents();
    processLoadEvents();

    restoreProjects(d, fileList);
    SessionManager::advanceSessionLoadProgress();
    restoreDependencies(d, reader);
    restoreStartupProject(d, reader);
    restoreEditors(reader);

    d->future.reportFinished();
    // A finished future interface cannot report a new run, so the next load gets a fresh one.
    d->future = QFutureInterface<void>();

    // A startup project that still has to be configured overrides the stored mode.
    if (d->startupProject && d->startupProject->requiresConfiguration())
        modeId = Core::Id("Project");
    return modeId;
}

bool SessionManager::loadSession(const QString &session)
{
    SessionManagerPrivate *d = data();
    if (!isValidSessionName(session))
        return false;
    // Loading the active session again is a success without work. An untouched default session
    // goes on instead, so that its file is read.
    if (session == d->sessionName && !isDefaultVirgin())
        return true;
    if (!sessions().contains(session))
        return false;

    const Utils::FileName fileName = sessionNameToFileName(session);
    const bool hasFile = fileName.exists();
    Utils::PersistentSettingsReader reader;
    QStringList fileList;
    if (hasFile) {
        // The file is read before anything is closed, so an unreadable one leaves the current
        // session untouched.
        if (!reader.load(fileName)) {
            Utils::showPlainMessageBox(QMessageBox::Warning, Core::ICore::dialogParent(),
                                       tr("Error while restoring session"),
                                       tr("Could not restore session %1")
                                           .arg(fileName.toUserOutput())
                                           + QLatin1Char('\n') + reader.errorString());
            return false;
        }
        fileList = reader.restoreValue(QLatin1String(kProjectListKey)).toStringList();
    }

    d->loadingSession = true;
    emit instance()->aboutToUnloadSession(d->sessionName);

    // Saves under the old name while its editors and projects are still open. An untouched default
    // session is not saved, as that would replace its file with an empty state.
    if (!isDefaultVirgin() && !save()) {
        d->loadingSession = false;
        return false;
    }
    // Up to this point the session name and projects are still the old ones, so the switch can be
    // given up by resetting the flag.
    if (Core::EditorManager::instance() && !Core::EditorManager::closeAllEditors(true)) {
        d->loadingSession = false;
        return false;
    }

    setStartupProject(nullptr);
    fileList = keepSharedProjects(d, fileList);

    d->failedProjects.clear();
    d->depMap.clear();
    d->values.clear();
    // Stays off until the projects are restored, so that choosing a target during the load does
    // not spread to other projects.
    d->cascadeSetActive = false;
    d->sessionName = session;
    // The writer belongs to the old session's file; save() makes a new one when needed.
    delete d->writer;
    d->writer = nullptr;
    d->writerFileName = Utils::FileName();
    if (Core::EditorManager::instance())
        Core::EditorManager::updateWindowTitles();

    if (hasFile)
        activateMode(restoreSessionFile(d, session, reader, fileList));
    else
        activateMode(Core::Id("Edit"));

    d->cascadeSetActive = reader.restoreValue(QLatin1String(kCascadeKey), false).toBool();
    emit instance()->sessionLoaded(session);
    askUserAboutFailedProjects(d);
    // Reset only now, so loadingSession() is still true for listeners of sessionLoaded and while
    // the question about failed projects is open.
    d->loadingSession = false;
    return true;
}

// Reads the list from the file without touching the active session. An invalid name or an
// unreadable file gives an empty list.
QStringList SessionManager::projectsForSessionName(const QString &session)
{
    if (!isValidSessionName(session))
        return {};
    const Utils::FileName fileName = sessionNameToFileName(session);
    Utils::PersistentSettingsReader reader;
    if (fileName.exists() && !reader.load(fileName)) {
        qWarning() << "Could not restore session" << fileName.toUserOutput();
        return {};
    }
    return reader.restoreValue(QLatin1String(kProjectListKey)).toStringList();
}

void SessionManager::advanceSessionLoadProgress()
{
    SessionManagerPrivate *d = data();
    d->future.setProgressValue(d->future.progressValue() + 1);
    processLoadEvents();
}

} // namespace ProjectExplorer
