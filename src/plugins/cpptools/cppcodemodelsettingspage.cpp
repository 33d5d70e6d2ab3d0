#include "cppcodemodelsettingspage.h"

#include <QWidget>

namespace CppTools::Internal {

CppCodeModelSettingsPage::CppCodeModelSettingsPage(QSharedPointer<CppCodeModelSettings> &settings,
                                         QObject *parent)
    : Core::IOptionsPage(parent)
    , m_settings(settings)
{
    setId("C.Cpp.Code Model");
}

QWidget *CppCodeModelSettingsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void CppCodeModelSettingsPage::apply()
{
}

void CppCodeModelSettingsPage::finish()
{
    delete m_widget;
}

} // namespace CppTools::Internal
