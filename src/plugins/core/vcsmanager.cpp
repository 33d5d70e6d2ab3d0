/*
 * Finds the version control that manages a directory and puts the resulting add and delete
 * questions to the user. A lookup normalizes the path, tries a cache of directories and, on a
 * miss, asks the version controls in the object pool; the deepest top level wins. Directories
 * found unmanaged are cached as well. The static methods share one private object created and
 * deleted by the manager, so a lookup made before or after its lifetime finds nothing. Signals
 * from the version controls are passed on, and a configuration change also marks the cached tool
 * paths as outdated.
 */
#include "vcsmanager.h"

#include "dialogs/addtovcsdialog.h"
#include "documentmanager.h"
#include "editormanager/editormanager.h"
#include "icore.h"
#include "idocument.h"
#include "infobar.h"
#include "iversioncontrol.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace Core {
namespace Internal {

static const char kVcsWarningId[] = "VcsNotConfiguredWarning";

// One working copy: shared by every cached directory inside it. A null
// version control stands for a directory that none manages.
class VcsInfo
{
public:
    VcsInfo(IVersionControl *vc, const QString &tl)
        : versionControl(vc), topLevel(tl)
    {}

    // The cache reuses a record only if both parts match, so two working copies of the same
    // version control keep separate records.
    bool operator==(const VcsInfo &other) const
    {
        return versionControl == other.versionControl && topLevel == other.topLevel;
    }

    // Not owned; neither this record nor the cache deletes it.
    IVersionControl *versionControl;
    QString topLevel;
};

// The list owns the records and the map only points at them. Clearing the map therefore leaves the
// records alive for reuse, and they are freed together with this object.
class VcsManagerPrivate
{
public:
    ~VcsManagerPrivate() { qDeleteAll(m_vcsInfoList); }

    // A key is an absolute path with forward slashes and without a trailing
    // slash; a root therefore never gets into the cache.
    static bool isValidKey(const QString &dir)
    {
        ORB_ASSERT(QDir::isAbsolutePath(dir), return false);
        ORB_ASSERT(!dir.endsWith(QLatin1Char('/')), return false);
        ORB_ASSERT(QDir::fromNativeSeparators(dir) == dir, return false);
        return true;
    }

    // Null means that nothing is known about the directory yet. A directory known to be unmanaged
    // gives a record whose versionControl is null, so callers must test the record before its
    // member.
    VcsInfo *findInCache(const QString &dir) const
    {
        if (!isValidKey(dir))
            return nullptr;
        return m_cachedMatches.value(dir, nullptr);
    }

    void clearCache() { m_cachedMatches.clear(); }

    // Records the result for dir and its parents up to topLevel. With topLevel "/a/b" and dir
    // "/a/b/c/d" the keys are "/a/b/c/d", "/a/b/c" and "/a/b"; the next candidate, "/a", is
    // shorter than the top level and ends the loop.
    void cache(IVersionControl *vc, const QString &topLevel, const QString &dir)
    {
        if (!isValidKey(dir))
            return;
        // The slash belongs to the comparison: without it "/a/bc" would count as lying inside
        // "/a/b".
        ORB_ASSERT(dir.startsWith(topLevel + QLatin1Char('/')) || topLevel == dir
                       || topLevel.isEmpty(),
                   return);
        // An empty top level and a null version control must come together; one without the other
        // is rejected.
        ORB_ASSERT(topLevel.isEmpty() == !vc, return);

        VcsInfo *info = nullptr;
        const VcsInfo wanted(vc, topLevel);
        for (VcsInfo *known : qAsConst(m_vcsInfoList)) {
            if (*known == wanted) {
                info = known;
                break;
            }
        }
        if (!info) {
            info = new VcsInfo(wanted);
            m_vcsInfoList.append(info);
        }

        QString current = dir;
        while (current.size() >= topLevel.size() && !current.isEmpty()) {
            m_cachedMatches.insert(current, info);
            // Without a version control only the directory itself is known.
            if (!vc)
                break;
            const int slash = current.lastIndexOf(QLatin1Char('/'));
            current = slash >= 0 ? current.left(slash) : QString();
        }
    }

    QMap<QString, VcsInfo *> m_cachedMatches;
    QList<VcsInfo *> m_vcsInfoList;
    // Guarded: a plugin may delete its version control while the notice is up.
    QPointer<IVersionControl> m_unconfiguredVcs;

    QStringList m_cachedAdditionalToolsPaths;
    // Starts out true so that the first request fills the list.
    bool m_cachedAdditionalToolsPathsDirty = true;
};

} // namespace Internal

using namespace Internal;

static VcsManager *m_instance = nullptr;
static VcsManagerPrivate *d = nullptr;

VcsManager::VcsManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
    d = new VcsManagerPrivate;
}

VcsManager::~VcsManager()
{
    m_instance = nullptr;
    delete d;
    d = nullptr;
}

VcsManager *VcsManager::instance()
{
    return m_instance;
}

// Connects the version controls present in the object pool at the time of the call, so plugins
// must have added theirs before. A second call would make the same connections again and deliver
// each change twice.
void VcsManager::extensionsInitialized()
{
    if (!m_instance)
        return;
    const QList<IVersionControl *> vcs = versionControls();
    for (IVersionControl *vc : vcs) {
        if (DocumentManager *dm = DocumentManager::instance())
            connect(vc, &IVersionControl::filesChanged, dm, &DocumentManager::filesChangedInternally);
        connect(vc, &IVersionControl::repositoryChanged, m_instance, &VcsManager::repositoryChanged);
        connect(vc, &IVersionControl::configurationChanged,
                m_instance, &VcsManager::handleConfigurationChanges);
    }
}

QList<IVersionControl *> VcsManager::versionControls()
{
    return ExtensionSystem::PluginManager::objectsOfType<IVersionControl>();
}

// Warns once in the current document's info bar that a working copy was
// found whose version control cannot be used; the candidate only when usable.
static IVersionControl *checkConfiguration(IVersionControl *candidate)
{
    if (candidate->isConfigured() && !d->m_unconfiguredVcs)
        return candidate;

    IDocument *document = EditorManager::currentDocument();
    const Id warningId(kVcsWarningId);
    // A configured candidate gets here only while a notice is pending. The notice is withdrawn if
    // it concerns this candidate; any other candidate is returned without touching it.
    if (candidate->isConfigured()) {
        if (document && candidate == d->m_unconfiguredVcs) {
            document->infoBar()->removeInfo(warningId);
            d->m_unconfiguredVcs = nullptr;
        }
        return candidate;
    }

    if (document && document->infoBar()->canInfoBeAdded(warningId)) {
        InfoBarEntry info(warningId,
                          VcsManager::tr("%1 repository was detected but %1 is not configured.")
                              .arg(candidate->displayName()),
                          InfoBarEntry::GlobalSuppressionOn);
        // The button handler reads this guarded pointer instead of capturing the candidate. If the
        // version control is deleted meanwhile, the pointer turns null and the handler stops at
        // its assertion.
        d->m_unconfiguredVcs = candidate;
        info.setCustomButtonInfo(ICore::msgShowOptionsDialog(), [] {
            ORB_ASSERT(d && d->m_unconfiguredVcs, return);
            ICore::showOptionsDialog(d->m_unconfiguredVcs->id());
        });
        document->infoBar()->addInfo(info);
    }
    return nullptr;
}

IVersionControl *VcsManager::findVersionControlForDirectory(const QString &directory,
                                                            QString *topLevelDirectory)
{
    using StringVersionControlPair = QPair<QString, IVersionControl *>;

    if (directory.isEmpty() || !d) {
        if (topLevelDirectory)
            topLevelDirectory->clear();
        return nullptr;
    }

    // Brings the path into the form the cache demands: "/a/b/../c/" becomes "/a/c". A relative
    // path is resolved against the current working directory.
    const QString directoryAbsolute = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    if (const VcsInfo *cached = d->findInCache(directoryAbsolute)) {
        if (topLevelDirectory)
            *topLevelDirectory = cached->topLevel;
        return cached->versionControl;
    }

    QList<StringVersionControlPair> allThatCanManage;
    const QList<IVersionControl *> vcs = versionControls();
    for (IVersionControl *vc : vcs) {
        QString topLevel;
        if (vc->managesDirectory(directoryAbsolute, &topLevel))
            allThatCanManage.append(StringVersionControlPair(topLevel, vc));
    }

    // A working copy nested inside another one wins.
    std::stable_sort(allThatCanManage.begin(), allThatCanManage.end(),
                     [](const StringVersionControlPair &l, const StringVersionControlPair &r) {
                         // All top levels here contain the same directory, so the longer path is
                         // the deeper one: "/a/b/c" sorts before "/a". The stable sort leaves
                         // equally long ones in the order of the object pool.
                         return l.first.size() > r.first.size();
                     });

    if (allThatCanManage.isEmpty()) {
        // The negative result is remembered too, which spares the next lookup from asking each
        // version control again. It holds until the cache is cleared or a later lookup overwrites
        // the key.
        d->cache(nullptr, QString(), directoryAbsolute);
        if (topLevelDirectory)
            topLevelDirectory->clear();
        return nullptr;
    }

    // Each version control of a nested set caches the stretch from below the
    // inner working copy up to its own top level.
    QString current = QFileInfo(directory).canonicalFilePath();
    // The canonical path is empty if the directory does not exist; the match is then returned
    // without being cached.
    if (!current.isEmpty()) {
        for (const StringVersionControlPair &pair : qAsConst(allThatCanManage)) {
            // For "/a/b/c/d" with top levels "/a/b/c" and "/a", the inner one caches "/a/b/c/d"
            // and "/a/b/c", then current becomes "/a/b" and the outer one caches "/a/b" and "/a".
            // A second version control with the same top level is skipped here, because current is
            // already shorter.
            if (current.size() < pair.first.size())
                continue;
            d->cache(pair.second, pair.first, current);
            const int slash = pair.first.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0)
                current = pair.first.left(slash);
        }
    }

    // Filled in before the configuration check, so a caller can receive a top level together with
    // a null version control.
    if (topLevelDirectory)
        *topLevelDirectory = allThatCanManage.first().first;
    return checkConfiguration(allThatCanManage.first().second);
}

QStringList VcsManager::additionalToolsPath()
{
    if (!d)
        return QStringList();
    if (d->m_cachedAdditionalToolsPathsDirty) {
        d->m_cachedAdditionalToolsPaths.clear();
        const QList<IVersionControl *> vcs = versionControls();
        for (IVersionControl *vc : vcs)
            d->m_cachedAdditionalToolsPaths.append(vc->additionalToolsPath());
        d->m_cachedAdditionalToolsPathsDirty = false;
    }
    return d->m_cachedAdditionalToolsPaths;
}

void VcsManager::promptToAdd(const QString &directory, const QStringList &fileNames)
{
    IVersionControl *vc = findVersionControlForDirectory(directory);
    if (!vc || !vc->supportsOperation(IVersionControl::AddOperation))
        return;

    const QDir dir(directory);
    QStringList unmanagedFiles;
    for (const QString &fileName : fileNames) {
        // The version control is asked with a path relative to the directory: for "/a/b" the file
        // "/a/b/src/x.cpp" becomes "src/x.cpp".
        if (!vc->managesFile(directory, dir.relativeFilePath(fileName)))
            unmanagedFiles << fileName;
    }
    if (unmanagedFiles.isEmpty())
        return;

    AddToVcsDialog dialog(ICore::mainWindow(), msgAddToVcsTitle(), unmanagedFiles,
                          vc->displayName());
    if (dialog.exec() != QDialog::Accepted)
        return;

    QStringList notAddedToVc;
    for (const QString &file : qAsConst(unmanagedFiles)) {
        // A failure does not end the loop; the failed files are collected and reported in a single
        // message.
        if (!vc->vcsAdd(file))
            notAddedToVc << file;
    }
    if (!notAddedToVc.isEmpty()) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   ICore::mainWindow(), msgAddToVcsFailedTitle(),
                                   msgToAddToVcsFailed(notAddedToVc, vc), QMessageBox::Ok);
    }
}

// True means that the caller may carry on, which includes a file under no version control. False
// comes only from a failed vcsDelete() in the overload below.
bool VcsManager::promptToDelete(const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (IVersionControl *vc = findVersionControlForDirectory(folder))
        return promptToDelete(vc, fileName);
    return true;
}

bool VcsManager::promptToDelete(IVersionControl *versionControl, const QString &fileName)
{
    ORB_ASSERT(versionControl, return true);
    if (!versionControl->supportsOperation(IVersionControl::DeleteOperation))
        return true;
    const QMessageBox::StandardButton button = QMessageBox::question(
        ICore::dialogParent(), tr("Version Control"),
        tr("Would you like to remove this file from the version control system (%1)?\n"
           "Note: This might remove the local file.").arg(versionControl->displayName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return versionControl->vcsDelete(fileName);
    // Declining the question is not a failure: the file merely stays registered with the version
    // control.
    return true;
}

QString VcsManager::msgAddToVcsTitle()
{
    return tr("Add to Version Control");
}

QString VcsManager::msgAddToVcsFailedTitle()
{
    return tr("Adding to Version Control Failed");
}

QString VcsManager::msgToAddToVcsFailed(const QStringList &files, const IVersionControl *vc)
{
    // The placeholders swap roles between the two texts: %1 is the file here but the version
    // control below. The arg() overload with several strings replaces them in one pass, so a "%2"
    // within a file name stays as it is.
    if (files.size() == 1) {
        return tr("Could not add the file\n%1\nto version control (%2)\n")
            .arg(files.front(), vc->displayName());
    }
    return tr("Could not add the following files to version control (%1)\n%2")
        .arg(vc->displayName(), files.join(QLatin1Char('\n')));
}

void VcsManager::clearVersionControlCache()
{
    if (!d)
        return;
    // The keys are copied and the cache is emptied before the first signal, so a receiver that
    // looks up a directory gets a fresh answer and may refill the cache during the loop. The
    // signal goes out for each cached directory, not just for top levels.
    const QStringList repoList = d->m_cachedMatches.keys();
    d->clearCache();
    for (const QString &repo : repoList)
        emit repositoryChanged(repo);
}

void VcsManager::handleConfigurationChanges()
{
    if (d)
        d->m_cachedAdditionalToolsPathsDirty = true;
    // sender() is set only while a signal is being delivered; a direct call would mark the tool
    // paths as outdated but emit nothing.
    if (auto vc = qobject_cast<IVersionControl *>(sender()))
        emit configurationChanged(vc);
}

} // namespace Core
