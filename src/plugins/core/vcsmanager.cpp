#include "vcsmanager.h"

#include "documentmanager.h"
#include "icore.h"
#include "iversioncontrol.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace Core {
namespace Internal {

class VcsManagerPrivate
{
public:
    QStringList cachedAdditionalToolsPaths;
    bool cachedAdditionalToolsPathsDirty = true;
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

IVersionControl *VcsManager::findVersionControlForDirectory(const QString &directory,
                                                            QString *topLevelDirectory)
{
    if (topLevelDirectory)
        topLevelDirectory->clear();
    if (directory.isEmpty())
        return nullptr;
    const QString path = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());

    QList<QPair<QString, IVersionControl *>> found;
    const QList<IVersionControl *> vcs = versionControls();
    for (IVersionControl *vc : vcs) {
        QString topLevel;
        if (vc->managesDirectory(path, &topLevel))
            found.append(qMakePair(topLevel, vc));
    }
    if (found.isEmpty())
        return nullptr;
    // A working copy nested inside another one wins.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first.size() > b.first.size();
    });
    if (topLevelDirectory)
        *topLevelDirectory = found.first().first;
    IVersionControl *candidate = found.first().second;
    return candidate->isConfigured() ? candidate : nullptr;
}

QStringList VcsManager::additionalToolsPath()
{
    if (!d)
        return QStringList();
    if (d->cachedAdditionalToolsPathsDirty) {
        d->cachedAdditionalToolsPaths.clear();
        const QList<IVersionControl *> vcs = versionControls();
        for (IVersionControl *vc : vcs)
            d->cachedAdditionalToolsPaths.append(vc->additionalToolsPath());
        d->cachedAdditionalToolsPathsDirty = false;
    }
    return d->cachedAdditionalToolsPaths;
}

void VcsManager::promptToAdd(const QString &directory, const QStringList &fileNames)
{
    // Offering the files needs the add-to-version-control dialog; without a
    // version control there is nothing to offer.
    Q_UNUSED(directory)
    Q_UNUSED(fileNames)
}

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
    if (files.size() == 1) {
        return tr("Could not add the file\n%1\nto version control (%2)\n")
            .arg(files.front(), vc->displayName());
    }
    return tr("Could not add the following files to version control (%1)\n%2")
        .arg(vc->displayName(), files.join(QLatin1Char('\n')));
}

void VcsManager::clearVersionControlCache()
{
    // Nothing is cached yet; lookups ask the version controls each time.
}

void VcsManager::handleConfigurationChanges()
{
    if (d)
        d->cachedAdditionalToolsPathsDirty = true;
    if (auto vc = qobject_cast<IVersionControl *>(sender()))
        emit configurationChanged(vc);
}

} // namespace Core
