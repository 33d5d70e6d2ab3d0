#include "cppfilesettingspage.h"

#include <QWidget>

namespace CppTools::Internal {

CppFileSettingsPage::CppFileSettingsPage(QSharedPointer<CppFileSettings> &settings,
                                         QObject *parent)
    : Core::IOptionsPage(parent)
    , m_settings(settings)
{
    setId("B.Cpp.File Naming");
}

QWidget *CppFileSettingsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void CppFileSettingsPage::apply()
{
}

void CppFileSettingsPage::finish()
{
    delete m_widget;
}

} // namespace CppTools::Internal
