#include "toolchainmanager.h"

#include "toolchain.h"
#include "toolchainfactory.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {
namespace Internal {

class ToolChainManagerPrivate
{
public:
    ~ToolChainManagerPrivate() { qDeleteAll(m_toolChains); }

    bool m_loaded = false;
    QList<ToolChain *> m_toolChains;
};

} // namespace Internal

using namespace Internal;

static ToolChainManager *m_instance = nullptr;
static ToolChainManagerPrivate *d = nullptr;

ToolChainManager::ToolChainManager(QObject *parent)
    : QObject(parent)
{
    ORB_ASSERT(!m_instance, delete d);
    m_instance = this;
    d = new ToolChainManagerPrivate;

    connect(this, &ToolChainManager::toolChainAdded, this, &ToolChainManager::toolChainsChanged);
    connect(this, &ToolChainManager::toolChainRemoved, this, &ToolChainManager::toolChainsChanged);
    connect(this, &ToolChainManager::toolChainUpdated, this, &ToolChainManager::toolChainsChanged);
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
    if (id.isEmpty() || !d)
        return nullptr;
    for (ToolChain *tc : qAsConst(d->m_toolChains)) {
        if (tc->id() == id)
            return tc;
    }
    // An id stored behind its type id and a colon still finds its tool chain.
    const int pos = id.indexOf(':');
    if (pos < 0)
        return nullptr;
    return findToolChain(id.mid(pos + 1));
}

bool ToolChainManager::isLoaded()
{
    return d && d->m_loaded;
}

bool ToolChainManager::registerToolChain(ToolChain *tc)
{
    ORB_ASSERT(isLoaded(), return false);
    if (!tc || d->m_toolChains.contains(tc))
        return true;
    for (const ToolChain *current : qAsConst(d->m_toolChains)) {
        if (*tc == *current && !tc->isAutoDetected())
            return false;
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
    emit m_instance->toolChainRemoved(tc);
    delete tc;
}

void ToolChainManager::notifyAboutUpdate(ToolChain *tc)
{
    if (!tc || !d || !d->m_toolChains.contains(tc))
        return;
    emit m_instance->toolChainUpdated(tc);
}

// The tool chains files come later; for now the chains are what the factories detect.
void ToolChainManager::restoreToolChains()
{
    ORB_ASSERT(!d->m_loaded, return);
    d->m_loaded = true;

    QList<ToolChain *> detected;
    for (ToolChainFactory *f : ExtensionSystem::PluginManager::objectsOfType<ToolChainFactory>())
        detected.append(f->autoDetect({}));
    for (ToolChain *tc : qAsConst(detected)) {
        if (!registerToolChain(tc))
            delete tc;
    }
    emit toolChainsLoaded();
}

} // namespace ProjectExplorer
