/*
 * Keeps a list of kits whose profile is still to be set up and turns project files into
 * TarnProject objects. The kit manager's signals fill and trim that list; profileForKit takes a
 * kit off it and sets the profile up on demand, while an updated kit is set up at once. The
 * constructor also registers the instance and makes the log sink, which static callers reach
 * through logSink.
 */
#include "tarnmanager.h"

#include "defaultpropertyprovider.h"
#include "tarnlogsink.h"
#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>

#include <QFileInfo>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

TarnManager *TarnManager::m_instance = nullptr;

TarnManager::TarnManager()
    : m_defaultPropertyProvider(std::make_unique<DefaultPropertyProvider>())
{
    m_instance = this;
    setObjectName(QLatin1String("TarnProjectManager"));
    if (KitManager *kits = KitManager::instance()) {
        connect(kits, &KitManager::kitsLoaded, this, &TarnManager::markAllStale);
        connect(kits, &KitManager::kitAdded, this, &TarnManager::setupProfile);
        connect(kits, &KitManager::kitUpdated, this, &TarnManager::kitUpdated);
        connect(kits, &KitManager::kitRemoved, this, &TarnManager::kitRemoved);
        // Kits loaded before this manager was made may have sent their signal already, so they are
        // marked here.
        if (KitManager::isLoaded())
            markAllStale();
    }
    m_logSink = new TarnLogSink(this);
    m_logSink->level = logLevel(QString::fromLocal8Bit(qgetenv("TARN_LOG_LEVEL")));
}

TarnManager::~TarnManager()
{
    // The pointer is cleared just when it is this object's own, so another registered manager
    // stays reachable.
    if (m_instance == this)
        m_instance = nullptr;
}

QString TarnManager::mimeType() const
{
    return QLatin1String(Constants::MIME_TYPE);
}

Project *TarnManager::openProject(const QString &fileName, QString *errorString)
{
    if (!QFileInfo(fileName).isFile()) {
        if (errorString) {
            *errorString = tr("Failed opening project \"%1\": Project is not a file.")
                               .arg(fileName);
        }
        return nullptr;
    }
    return new TarnProject(this, fileName);
}

TarnManager *TarnManager::instance()
{
    return m_instance;
}

TarnLogSink *TarnManager::logSink()
{
    return m_instance ? m_instance->m_logSink : nullptr;
}

int TarnManager::logLevel(const QString &value)
{
    bool ok = false;
    const int level = value.toInt(&ok);
    // "9" gives 4 and "-3" gives 0, while "abc" or an unset variable fails the conversion and
    // gives Info.
    return ok ? qBound(0, level, 4) : int(tarn::ILogSink::Info);
}

QString TarnManager::profileForKit(const Kit *kit)
{
    if (!kit)
        return QString();
    // removeOne is true just for a kit still on the list, so a second call for the same kit goes
    // straight to the name.
    if (m_kitsPendingProfile.removeOne(kit))
        setupProfile(kit);
    return profileName(kit);
}

// A profile carries the kit's name: the kit's id, which no rename changes.
QString TarnManager::profileName(const Kit *kit)
{
    return kit ? kit->id().toString() : QString();
}

QVariantMap TarnManager::kitProperties(const Kit *kit) const
{
    QVariantMap data = m_defaultPropertyProvider->properties(kit, QVariantMap());
    const auto providers = ExtensionSystem::PluginManager::objectsOfType<PropertyProvider>();
    for (PropertyProvider *provider : providers) {
        // The default provider has already run, so it is skipped if the pool holds it too. Each
        // further provider receives the data so far, and what it returns replaces that data.
        if (provider != m_defaultPropertyProvider.get() && provider->canHandle(kit))
            data = provider->properties(kit, data);
    }
    return data;
}

// The engine takes everything it needs from the parse parameters, so no
// profile keeps the properties; a profile holds nothing beyond its name.
void TarnManager::setupProfile(const Kit *kit)
{
    kitProperties(kit);
}

void TarnManager::markAllStale()
{
    // Without the clear a kit could stand in the list twice, and removeOne would leave the second
    // entry behind.
    m_kitsPendingProfile.clear();
    for (const Kit *kit : KitManager::kits())
        m_kitsPendingProfile.append(kit);
}

void TarnManager::kitUpdated(Kit *kit)
{
    m_kitsPendingProfile.removeOne(kit);
    setupProfile(kit);
}

void TarnManager::kitRemoved(Kit *kit)
{
    // The list holds plain pointers, so a removed kit must not stay in it.
    m_kitsPendingProfile.removeOne(kit);
}

} // namespace TarnProjectManager::Internal
