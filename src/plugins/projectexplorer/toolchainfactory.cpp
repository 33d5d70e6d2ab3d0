#include "toolchainfactory.h"

#include "toolchain.h"

namespace ProjectExplorer {

QList<ToolChain *> ToolChainFactory::autoDetect(const QList<ToolChain *> &alreadyKnown)
{
    Q_UNUSED(alreadyKnown)
    return {};
}

bool ToolChainFactory::canCreate()
{
    return false;
}

ToolChain *ToolChainFactory::create()
{
    return nullptr;
}

bool ToolChainFactory::canRestore(const QVariantMap &data)
{
    Q_UNUSED(data)
    return false;
}

ToolChain *ToolChainFactory::restore(const QVariantMap &data)
{
    Q_UNUSED(data)
    return nullptr;
}

} // namespace ProjectExplorer
