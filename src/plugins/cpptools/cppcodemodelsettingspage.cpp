/*
 * Puts the code model form into the options dialog: the form is built on first request, filled
 * from the shared settings, written back on apply and destroyed on finish.
 */
#include "cppcodemodelsettingspage.h"

#include "cppcodemodelsettingswidget.h"

#include <QCoreApplication>

namespace CppTools::Internal {

CppCodeModelSettingsPage::CppCodeModelSettingsPage(QSharedPointer<CppCodeModelSettings> &settings,
                                                   QObject *parent)
    : Core::IOptionsPage(parent)
    , m_settings(settings)
{
    setId("C.Cpp.Code Model");
    setDisplayName(QCoreApplication::translate("CppTools", "Code Model"));
    setCategory("I.C++");
    setDisplayCategory(QCoreApplication::translate("CppTools", "C++"));
    setCategoryIcon(QLatin1String(":/cpptools/images/category_cpp.png"));
}

CppCodeModelSettingsPage::~CppCodeModelSettingsPage()
{
    // The QPointer is null once the form is gone, for instance after finish, and deleting null
    // does nothing.
    delete m_widget;
}

QWidget *CppCodeModelSettingsPage::widget()
{
    if (!m_widget) {
        m_widget = new CppCodeModelSettingsWidget;
        m_widget->setSettings(m_settings);
    }
    return m_widget;
}

void CppCodeModelSettingsPage::apply()
{
    // A page that was never opened has no form and so nothing to store.
    if (m_widget)
        m_widget->applyToSettings();
}

void CppCodeModelSettingsPage::finish()
{
    delete m_widget;
}

} // namespace CppTools::Internal
