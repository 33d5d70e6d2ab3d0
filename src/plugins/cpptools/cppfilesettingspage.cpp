#include "cppfilesettingspage.h"

#include "cppfilesettingswidget.h"
#include "cpptoolsplugin.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace CppTools::Internal {

CppFileSettingsPage::CppFileSettingsPage(QSharedPointer<CppFileSettings> &settings,
                                         QObject *parent)
    : Core::IOptionsPage(parent)
    , m_settings(settings)
{
    setId("B.Cpp.File Naming");
    setDisplayName(QCoreApplication::translate("CppTools", "File Naming"));
    setCategory("I.C++");
    setDisplayCategory(QCoreApplication::translate("CppTools", "C++"));
    setCategoryIcon(QLatin1String(":/cpptools/images/category_cpp.png"));
}

QWidget *CppFileSettingsPage::widget()
{
    if (!m_widget) {
        m_widget = new CppFileSettingsWidget;
        m_widget->setSettings(*m_settings);
    }
    return m_widget;
}

void CppFileSettingsPage::apply()
{
    if (!m_widget)
        return;
    const CppFileSettings newSettings = m_widget->settings();
    if (newSettings.equals(*m_settings))
        return;
    *m_settings = newSettings;
    if (QSettings *settings = Core::ICore::settings())
        m_settings->toSettings(settings);
    m_settings->applySuffixesToMimeDatabase();
    CppToolsPlugin::clearHeaderSourceCache();
}

void CppFileSettingsPage::finish()
{
    delete m_widget;
}

} // namespace CppTools::Internal
