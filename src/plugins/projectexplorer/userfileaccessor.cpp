#include "userfileaccessor.h"

#include "project.h"

#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

namespace ProjectExplorer {
namespace Internal {

namespace {
const char VERSION_KEY[] = "Version";
// Where the oldest readers look for the version; still written for them.
const char OBSOLETE_VERSION_KEY[] = "ProjectExplorer.Project.Updater.FileVersion";
const char USER_FILE_SUFFIX[] = ".user";
const char DOCUMENT_TYPE[] = "OrbelinProject";
const int CURRENT_VERSION = 18;
} // namespace

UserFileAccessor::UserFileAccessor(Project *project)
    : m_project(project)
{
    ORB_CHECK(m_project);
}

UserFileAccessor::~UserFileAccessor() = default;

int UserFileAccessor::currentVersion()
{
    return CURRENT_VERSION;
}

Utils::FileName UserFileAccessor::settingsFilePath() const
{
    if (!m_project || m_project->projectFilePath().isEmpty())
        return Utils::FileName();
    return Utils::FileName::fromString(m_project->projectFilePath().toString()
                                       + QLatin1String(USER_FILE_SUFFIX));
}

QVariantMap UserFileAccessor::restoreSettings(QWidget *parent) const
{
    Q_UNUSED(parent)
    const Utils::FileName path = settingsFilePath();
    if (path.isEmpty())
        return {};
    Utils::PersistentSettingsReader reader;
    if (!reader.load(path))
        return {};
    QVariantMap map = reader.restoreValues();
    if (map.contains(QLatin1String(OBSOLETE_VERSION_KEY))) {
        const int oldestFormVersion = map.take(QLatin1String(OBSOLETE_VERSION_KEY)).toInt();
        map.insert(QLatin1String(VERSION_KEY), oldestFormVersion);
    }
    // Other versions need upgrading, which this reader cannot do.
    bool ok = false;
    const int version = map.value(QLatin1String(VERSION_KEY)).toInt(&ok);
    if (!ok || version != CURRENT_VERSION)
        return {};
    return map;
}

bool UserFileAccessor::saveSettings(const QVariantMap &map, QWidget *parent)
{
    const Utils::FileName path = settingsFilePath();
    if (map.isEmpty() || path.isEmpty())
        return false;

    QVariantMap data = map;
    data.insert(QLatin1String(VERSION_KEY), CURRENT_VERSION);
    data.insert(QLatin1String(OBSOLETE_VERSION_KEY), CURRENT_VERSION);

    if (!m_writer || m_writerPath != path) {
        m_writer.reset(new Utils::PersistentSettingsWriter(path, QLatin1String(DOCUMENT_TYPE)));
        m_writerPath = path;
    }
    return m_writer->save(data, parent);
}

} // namespace Internal
} // namespace ProjectExplorer
