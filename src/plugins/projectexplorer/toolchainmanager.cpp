/*
 * Keeps the list of registered tool chains behind static functions, with its state in one private
 * object that lives as long as the manager. At start-up restoreToolChains() reads the
 * installation's and the user's file, lets the factories detect, merges the three lists and
 * registers the outcome; saveToolChains() later writes the list back. Registering, deregistering
 * and updating emit a signal each, which also triggers toolChainsChanged(). The functions that
 * work on the list may be called without a manager and then find or do nothing.
 */
#include "toolchainmanager.h"

#include "toolchain.h"
#include "toolchainfactory.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ProjectExplorer {

static const char toolChainFileNameC[] = "/vortane/toolchains.xml";
static const char toolChainFileDocTypeC[] = "OrbelinToolChains";
static const char toolChainCountKeyC[] = "ToolChain.Count";
static const char toolChainDataKeyC[] = "ToolChain.";
static const char fileVersionKeyC[] = "Version";

namespace Internal {

class ToolChainManagerPrivate
{
public:
    ~ToolChainManagerPrivate()
    {
        qDeleteAll(m_toolChains);
        delete m_writer;
    }

    // Exists once restoring started: that is what "loaded" means.
    Utils::PersistentSettingsWriter *m_writer = nullptr;
    QList<ToolChain *> m_toolChains;
};

// What the start-up merge of the stored and the detected chains decides.
struct ToolChainOperations
{
    // Pointers from the three input lists: each ends up in either toRegister or toDelete, and
    // toDemote is a part of toRegister.
    QList<ToolChain *> toDemote;
    QList<ToolChain *> toRegister;
    QList<ToolChain *> toDelete;
};

static bool containsEqual(const QList<ToolChain *> &list, const ToolChain *tc)
{
    return std::any_of(list.cbegin(), list.cend(), [tc](const ToolChain *other) {
        return *other == *tc;
    });
}

static ToolChainOperations mergeToolChainLists(const QList<ToolChain *> &installation,
                                               const QList<ToolChain *> &user,
                                               const QList<ToolChain *> &detected)
{
    QList<ToolChain *> uniqueUser;
    for (ToolChain *tc : user) {
        if (!containsEqual(uniqueUser, tc))
            uniqueUser.append(tc);
    }

    QList<ToolChain *> manualUser;
    QList<ToolChain *> autoUser;
    for (ToolChain *tc : qAsConst(uniqueUser))
        (tc->isAutoDetected() ? autoUser : manualUser).append(tc);

    QList<ToolChain *> redetectedUser;
    QList<ToolChain *> notRedetectedUser;
    for (ToolChain *tc : qAsConst(autoUser)) {
        // The installation's file provides the same id, and ids have to be unique; the user's copy
        // drops out here and is deleted below.
        const bool sharesInstallationId = std::any_of(
                    installation.cbegin(), installation.cend(),
                    [tc](const ToolChain *other) { return other->id() == tc->id(); });
        if (sharesInstallationId)
            continue;
        (containsEqual(detected, tc) ? redetectedUser : notRedetectedUser).append(tc);
    }

    QList<ToolChain *> newlyDetected;
    // An equal stored chain was kept in redetectedUser together with its id, which kits refer to,
    // so the detected twin is left out.
    for (ToolChain *tc : detected) {
        if (!containsEqual(redetectedUser, tc))
            newlyDetected.append(tc);
    }

    ToolChainOperations result;
    for (ToolChain *tc : qAsConst(notRedetectedUser)) {
        // Stored as auto-detected but no longer found: it lives on as a manual chain if it is
        // still valid, otherwise it is deleted.
        if (tc->isValid())
            result.toDemote.append(tc);
    }
    // The order matters because registerToolChain() refuses a manual chain that equals one already
    // held. Demoted chains go first, so an equal installation chain does not displace them; manual
    // chains go last and give way to an equal chain before them.
    result.toRegister = result.toDemote + installation + redetectedUser + newlyDetected;
    for (ToolChain *tc : qAsConst(manualUser)) {
        if (tc->isValid())
            result.toRegister.append(tc);
    }

    // A pointer may occur in more than one list; the second test keeps it from being deleted
    // twice.
    for (ToolChain *tc : installation + user + detected) {
        if (!result.toRegister.contains(tc) && !result.toDelete.contains(tc))
            result.toDelete.append(tc);
    }
    return result;
}

static QList<ToolChain *> restoreFromFile(const Utils::FileName &fileName)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(fileName))
        return {};
    const QVariantMap data = reader.restoreValues();
    if (data.value(QLatin1String(fileVersionKeyC), 0).toInt() < 1)
        return {};

    const QList<ToolChainFactory *> factories
            = ExtensionSystem::PluginManager::objectsOfType<ToolChainFactory>();
    QList<ToolChain *> result;
    const int count = data.value(QLatin1String(toolChainCountKeyC), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String(toolChainDataKeyC) + QString::number(i);
        // Entries are numbered from 0 without gaps, so a missing key ends the list whatever the
        // count says.
        if (!data.contains(key))
            break;
        const QVariantMap tcMap = data.value(key).toMap();

        ToolChain *restored = nullptr;
        for (ToolChainFactory *f : factories) {
            // A factory that accepts the map but returns null does not end the search; the next
            // one gets its try.
            if (f->canRestore(tcMap) && (restored = f->restore(tcMap)))
                break;
        }
        if (restored) {
            result.append(restored);
            continue;
        }
        qWarning("Warning: '%s': Unable to restore compiler type '%s' for tool chain %s.",
                 qPrintable(fileName.toUserOutput()),
                 qPrintable(ToolChainFactory::typeIdFromMap(tcMap).toString()),
                 ToolChainFactory::idFromMap(tcMap).constData());
    }
    return result;
}

// Settings in "/a/b.ini" give "/a/vortane/toolchains.xml"; without settings the name is empty.
static Utils::FileName toolChainsFileBeside(const QSettings *settings)
{
    if (!settings)
        return Utils::FileName();
    return Utils::FileName::fromString(QFileInfo(settings->fileName()).absolutePath()
                                       + QLatin1String(toolChainFileNameC));
}

} // namespace Internal

using namespace Internal;

static ToolChainManager *m_instance = nullptr;
static ToolChainManagerPrivate *d = nullptr;

ToolChainManager::ToolChainManager(QObject *parent)
    : QObject(parent)
{
    ORB_HARD_ASSERT(!m_instance);
    m_instance = this;
    d = new ToolChainManagerPrivate;

    // Made before anyone else can connect, so these run first.
    connect(this, &ToolChainManager::toolChainAdded, this, &ToolChainManager::toolChainsChanged);
    connect(this, &ToolChainManager::toolChainRemoved, this, &ToolChainManager::toolChainsChanged);
    connect(this, &ToolChainManager::toolChainUpdated, this, &ToolChainManager::toolChainsChanged);

    if (Core::ICore *core = Core::ICore::instance())
        connect(core, &Core::ICore::saveSettingsRequested, this, &ToolChainManager::saveToolChains);
}

ToolChainManager::~ToolChainManager()
{
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

ToolChainManager *ToolChainManager::instance()
{
    return m_instance;
}

QList<ToolChain *> ToolChainManager::toolChains()
{
    return d ? d->m_toolChains : QList<ToolChain *>();
}

ToolChain *ToolChainManager::findToolChain(const QByteArray &id)
{
    if (!d)
        return nullptr;
    // An id stored behind its type id and a colon still finds its tool chain.
    // Every later colon is tried in turn, on the same bytes: an id from a
    // project's file may hold any number of them.
    for (int start = 0; start < id.size(); ) {
        // For "x:a:b" the loop tries "x:a:b", "a:b" and "b", the longest first. The raw data
        // shares the bytes of id without a copy, so rest must not outlive it. An empty id never
        // enters the loop.
        const QByteArray rest = QByteArray::fromRawData(id.constData() + start,
                                                        id.size() - start);
        for (ToolChain *tc : qAsConst(d->m_toolChains)) {
            if (tc->id() == rest)
                return tc;
        }
        const int pos = id.indexOf(':', start);
        if (pos < 0)
            break;
        start = pos + 1;
    }
    return nullptr;
}

bool ToolChainManager::isLoaded()
{
    return d && d->m_writer;
}

bool ToolChainManager::registerToolChain(ToolChain *tc)
{
    if (!d)
        return false;
    ORB_ASSERT(d->m_writer, return false);
    // True here means that there is nothing to do: no signal is sent and ownership does not
    // change.
    if (!tc || d->m_toolChains.contains(tc))
        return true;
    for (const ToolChain *current : qAsConst(d->m_toolChains)) {
        // Only manual chains are refused as duplicates; an auto-detected one may equal another. On
        // false the caller keeps ownership.
        if (*tc == *current && !tc->isAutoDetected())
            return false;
        // findToolChain() returns the first match, so a second chain with the same id could not be
        // reached.
        ORB_ASSERT(current->id() != tc->id(), return false);
    }
    d->m_toolChains.append(tc);
    emit m_instance->toolChainAdded(tc);
    return true;
}

void ToolChainManager::deregisterToolChain(ToolChain *tc)
{
    if (!tc || !d || !d->m_toolChains.removeOne(tc))
        return;
    // The chain is out of the list but still alive while the receivers run, so they can read it
    // but no longer find it by its id.
    emit m_instance->toolChainRemoved(tc);
    delete tc;
}

void ToolChainManager::notifyAboutUpdate(ToolChain *tc)
{
    if (!tc || !d || !d->m_toolChains.contains(tc))
        return;
    emit m_instance->toolChainUpdated(tc);
}

Utils::FileName ToolChainManager::userToolChainsFile()
{
    return toolChainsFileBeside(Core::ICore::settings());
}

Utils::FileName ToolChainManager::installationToolChainsFile()
{
    return toolChainsFileBeside(Core::ICore::settings(QSettings::SystemScope));
}

void ToolChainManager::restoreToolChains()
{
    ORB_ASSERT(!d->m_writer, return);
    // Made first because registerToolChain() refuses everything until the writer exists.
    d->m_writer = new Utils::PersistentSettingsWriter(userToolChainsFile(),
                                                      QLatin1String(toolChainFileDocTypeC));

    const QList<ToolChain *> installation = restoreFromFile(installationToolChainsFile());
    // Whatever the file says, these count as auto-detected, so the options page offers no removal
    // for them.
    for (ToolChain *tc : installation)
        tc->setDetection(ToolChain::AutoDetection);

    const QList<ToolChain *> user = restoreFromFile(userToolChainsFile());
    QList<ToolChain *> autoUser;
    for (ToolChain *tc : user) {
        if (tc->isAutoDetected())
            autoUser.append(tc);
    }

    QList<ToolChain *> detected;
    for (ToolChainFactory *f : ExtensionSystem::PluginManager::objectsOfType<ToolChainFactory>())
        detected.append(f->autoDetect(autoUser));

    const ToolChainOperations ops = mergeToolChainLists(installation, user, detected);
    // Detection changes before registering, so that listeners and the duplicate check see the
    // final state.
    for (ToolChain *tc : ops.toDemote)
        tc->setDetection(ToolChain::ManualDetection);
    for (ToolChain *tc : ops.toRegister) {
        // A refused chain plays no further part.
        if (!registerToolChain(tc))
            delete tc;
    }
    qDeleteAll(ops.toDelete);

    emit toolChainsLoaded();
}

void ToolChainManager::saveToolChains()
{
    if (!d || !d->m_writer)
        return;
    QVariantMap data;
    data.insert(QLatin1String(fileVersionKeyC), 1);

    int count = 0;
    for (const ToolChain *tc : qAsConst(d->m_toolChains)) {
        if (!tc->isValid())
            continue;
        const QVariantMap tcMap = tc->toMap();
        if (tcMap.isEmpty())
            continue;
        // The count grows only with written entries, which keeps the keys without gaps: with three
        // chains of which the second is invalid, "ToolChain.0" and "ToolChain.1" are written and
        // the count is 2.
        data.insert(QLatin1String(toolChainDataKeyC) + QString::number(count), tcMap);
        ++count;
    }
    data.insert(QLatin1String(toolChainCountKeyC), count);
    d->m_writer->save(data, Core::ICore::mainWindow());
}

} // namespace ProjectExplorer
