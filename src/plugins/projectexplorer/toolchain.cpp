/*
 * Implements the base behaviour of a tool chain: identity, naming, detection state and saving to a
 * variant map. A new object gets a fresh unique id, which fromMap replaces with the stored one
 * when settings are restored. The setters report real changes to ToolChainManager through
 * toolChainUpdated, while construction and fromMap change the data without that notification.
 */
#include "toolchain.h"

#include "task.h"
#include "toolchainmanager.h"

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QUuid>

namespace ProjectExplorer {
namespace Internal {

static const char idKeyC[] = "ProjectExplorer.ToolChain.Id";
static const char displayNameKeyC[] = "ProjectExplorer.ToolChain.DisplayName";
static const char autoDetectKeyC[] = "ProjectExplorer.ToolChain.Autodetect";

class ToolChainPrivate
{
public:
    ToolChainPrivate(Core::Id typeId, ToolChain::Detection d)
        : m_id(QUuid::createUuid().toByteArray()), m_typeId(typeId), m_detection(d)
    {
        ORB_CHECK(m_typeId.isValid());
        // The colon separates type from unique id in the saved string, and fromMap splits at the
        // first one, so a type containing a colon would be cut short.
        ORB_CHECK(!m_typeId.toString().contains(QLatin1Char(':')));
    }

    QByteArray m_id;
    Core::Id m_typeId;
    ToolChain::Detection m_detection;
    QString m_displayName;
};

} // namespace Internal

using namespace Internal;

ToolChain::ToolChain(Core::Id typeId, Detection d)
    : d(new ToolChainPrivate(typeId, d))
{
}

// A clone keeps the type but gets its own new id and counts as manually added, whatever the
// source's detection was.
ToolChain::ToolChain(const ToolChain &other)
    : d(new ToolChainPrivate(other.d->m_typeId, ManualDetection))
{
    d->m_displayName = QCoreApplication::translate("ProjectExplorer::ToolChain", "Clone of %1")
            .arg(other.displayName());
}

ToolChain::~ToolChain()
{
    delete d;
}

QByteArray ToolChain::id() const
{
    return d->m_id;
}

Core::Id ToolChain::typeId() const
{
    return d->m_typeId;
}

ToolChain::Detection ToolChain::detection() const
{
    return d->m_detection;
}

bool ToolChain::isAutoDetected() const
{
    return d->m_detection != ManualDetection;
}

QString ToolChain::displayName() const
{
    return d->m_displayName.isEmpty() ? typeDisplayName() : d->m_displayName;
}

void ToolChain::setDisplayName(const QString &name)
{
    // An unchanged name returns early, so listeners are told only about real changes.
    if (d->m_displayName == name)
        return;
    d->m_displayName = name;
    toolChainUpdated();
}

void ToolChain::setDetection(Detection de)
{
    if (d->m_detection == de)
        return;
    d->m_detection = de;
    toolChainUpdated();
}

QString ToolChain::version() const
{
    return QString();
}

Utils::FileNameList ToolChain::suggestedMkspecList() const
{
    return {};
}

Utils::FileName ToolChain::suggestedDebugger() const
{
    return Utils::FileName();
}

// Compares just the type and whether both are auto-detected; ids and display names play no part,
// so a renamed tool chain can still equal another.
bool ToolChain::operator==(const ToolChain &other) const
{
    if (this == &other)
        return true;
    return typeId() == other.typeId() && isAutoDetected() == other.isAutoDetected();
}

bool ToolChain::canClone() const
{
    return true;
}

QVariantMap ToolChain::toMap() const
{
    QVariantMap result;
    // Saved as type, colon, unique id: type "X.Y" with id "{1234}" gives "X.Y:{1234}".
    result.insert(QLatin1String(idKeyC),
                  d->m_typeId.toString() + QLatin1Char(':') + QString::fromUtf8(d->m_id));
    // Stores the effective name, so a type name used as fallback comes back from fromMap as an
    // explicit name.
    result.insert(QLatin1String(displayNameKeyC), displayName());
    result.insert(QLatin1String(autoDetectKeyC), isAutoDetected());
    return result;
}

QList<Task> ToolChain::validateKit(const Kit *) const
{
    return {};
}

void ToolChain::toolChainUpdated()
{
    ToolChainManager::notifyAboutUpdate(this);
}

bool ToolChain::fromMap(const QVariantMap &data)
{
    d->m_displayName = data.value(QLatin1String(displayNameKeyC)).toString();
    const QString id = data.value(QLatin1String(idKeyC)).toString();
    const int pos = id.indexOf(QLatin1Char(':'));
    // Position -1 means no colon and 0 means an empty type; both are rejected. By then the display
    // name has already been replaced, but type, id and detection are untouched.
    ORB_ASSERT(pos > 0, return false);
    d->m_typeId = Core::Id::fromString(id.left(pos));
    d->m_id = id.mid(pos + 1).toUtf8();
    // Only a bool was saved, so every non-manual detection returns as AutoDetectionFromSettings,
    // and a missing key means manual.
    d->m_detection = data.value(QLatin1String(autoDetectKeyC), false).toBool()
            ? AutoDetectionFromSettings : ManualDetection;
    return true;
}

} // namespace ProjectExplorer
