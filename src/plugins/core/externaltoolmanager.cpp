#include "externaltoolmanager.h"

#include "icore.h"

namespace Core {

static ExternalToolManager *m_instance = nullptr;

ExternalToolManager::ExternalToolManager()
    : QObject(ICore::instance())
{
    m_instance = this;
}

ExternalToolManager::~ExternalToolManager()
{
    // Nothing may reach a deleted manager through instance().
    if (m_instance == this)
        m_instance = nullptr;
}

ExternalToolManager *ExternalToolManager::instance()
{
    return m_instance;
}

} // namespace Core
