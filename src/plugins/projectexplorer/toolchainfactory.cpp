/*
 * Default behaviour of a factory that supports nothing, so that a subclass overrides just the
 * operations its type has, plus the splitting of a stored id into type and id.
 */
#include "toolchainfactory.h"

#include "toolchain.h"

#include <utils/orbassert.h>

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

// Stored as "<type id>:<id>"; later colons belong to the id.
static QStringList splitStoredId(const QVariantMap &data)
{
    const QString id = data.value(QLatin1String("ProjectExplorer.ToolChain.Id")).toString();
    const int pos = id.indexOf(QLatin1Char(':'));
    // "a:b:c" gives "a" and "b:c". A missing colon (pos -1) or an empty type (pos 0) gives
    // "unknown" for both parts, so at(0) and at(1) exist either way.
    ORB_ASSERT(pos > 0, return QStringList({QStringLiteral("unknown"), QStringLiteral("unknown")}));
    return {id.left(pos), id.mid(pos + 1)};
}

QByteArray ToolChainFactory::idFromMap(const QVariantMap &data)
{
    return splitStoredId(data).at(1).toUtf8();
}

Core::Id ToolChainFactory::typeIdFromMap(const QVariantMap &data)
{
    return Core::Id::fromString(splitStoredId(data).at(0));
}

} // namespace ProjectExplorer
