#include "cpptoolsplugin.h"

#include "cppcodemodelsettings.h"
#include "cppmodelmanager.h"

#include <core/icore.h>
#include <core/vcsmanager.h>

namespace CppTools::Internal {

static CppToolsPlugin *m_instance = nullptr;

CppToolsPlugin::CppToolsPlugin()
    : m_codeModelSettings(new CppCodeModelSettings)
{
    m_instance = this;
}

CppToolsPlugin::~CppToolsPlugin()
{
    m_instance = nullptr;
}

CppToolsPlugin *CppToolsPlugin::instance()
{
    return m_instance;
}

QSharedPointer<CppCodeModelSettings> CppToolsPlugin::codeModelSettings()
{
    return m_instance ? m_instance->m_codeModelSettings : QSharedPointer<CppCodeModelSettings>();
}

// Starts no thread and no timer: the manager waits for a project or an
// editor.
bool CppToolsPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    CppModelManager *modelManager = CppModelManager::instance();
    modelManager->setParent(this);
    if (Core::VcsManager *vcsManager = Core::VcsManager::instance()) {
        connect(vcsManager, &Core::VcsManager::repositoryChanged,
                modelManager, &CppModelManager::updateModifiedSourceFiles);
    }
    if (QSettings *settings = Core::ICore::settings())
        m_codeModelSettings->fromSettings(settings);
    return true;
}

void CppToolsPlugin::extensionsInitialized()
{
}

} // namespace CppTools::Internal
