#include "cpptoolssettings.h"

namespace CppTools {

static CppToolsSettings *m_instance = nullptr;

CppToolsSettings::CppToolsSettings(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
}

CppToolsSettings::~CppToolsSettings()
{
    if (m_instance == this)
        m_instance = nullptr;
}

CppToolsSettings *CppToolsSettings::instance()
{
    return m_instance;
}

} // namespace CppTools
