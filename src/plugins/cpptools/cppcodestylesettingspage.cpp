#include "cppcodestylesettingspage.h"

#include <QWidget>

namespace CppTools::Internal {

CppCodeStyleSettingsPage::CppCodeStyleSettingsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setId("A.Cpp.Code Style");
}

QWidget *CppCodeStyleSettingsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void CppCodeStyleSettingsPage::apply()
{
}

void CppCodeStyleSettingsPage::finish()
{
    delete m_widget;
}

} // namespace CppTools::Internal
