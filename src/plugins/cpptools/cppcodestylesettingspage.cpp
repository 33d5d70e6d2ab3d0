/*
 * Offers the global C++ code style for editing on an options page. The editor works on a copy, so
 * the global style stays untouched until apply() carries over the parts that differ and stores
 * them. The widget is built on first request and kept until finish() deletes it, and the copy
 * along with it.
 */
#include "cppcodestylesettingspage.h"

#include "cppcodestylepreferences.h"
#include "cpptoolssettings.h"

#include <texteditor/codestyleeditor.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>

#include <utils/orbassert.h>

#include <QCoreApplication>

namespace CppTools::Internal {

CppCodeStyleSettingsPage::CppCodeStyleSettingsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setId("A.Cpp.Code Style");
    setDisplayName(QCoreApplication::translate("CppTools", "Code Style"));
    setCategory("I.C++");
    setDisplayCategory(QCoreApplication::translate("CppTools", "C++"));
    setCategoryIcon(QLatin1String(":/cpptools/images/category_cpp.png"));
}

QWidget *CppCodeStyleSettingsPage::widget()
{
    if (m_widget)
        return m_widget;

    TextEditor::ICodeStylePreferencesFactory *factory
        = TextEditor::TextEditorSettings::codeStyleFactory("Cpp");
    // Without a factory the page shows an empty widget and makes no copy, so apply() finds a null
    // pointer and does nothing.
    ORB_ASSERT(factory, return m_widget = new QWidget);

    CppCodeStylePreferences *original = CppToolsSettings::instance()->cppCodeStyle();
    auto copy = new CppCodeStylePreferences;
    // Original and copy use the same pool, so a delegate chosen in the editor can be handed to the
    // original as a plain pointer.
    copy->setPool(original->pool());
    copy->setCodeStyleSettings(original->codeStyleSettings());
    copy->setCurrentDelegate(original->currentDelegate());
    // The global style's id keeps the selector from offering it as its own
    // delegate; set last, since a delegate with the copy's id is refused.
    copy->setId(original->id());

    m_widget = new TextEditor::CodeStyleEditor(factory, copy);
    // Released with the widget, however that goes.
    copy->setParent(m_widget);
    m_pageCppCodeStylePreferences = copy;
    return m_widget;
}

void CppCodeStyleSettingsPage::apply()
{
    // The widget is tested first because it owns the copy: if it was deleted elsewhere, the
    // QPointer is null while the raw pointer still holds the old address.
    if (!m_widget || !m_pageCppCodeStylePreferences)
        return;
    QSettings *s = Core::ICore::settings();
    CppCodeStylePreferences *originalCppCodeStylePreferences
        = CppToolsSettings::instance()->cppCodeStyle();
    // Code style, tab settings and delegate are compared separately, so an unchanged part is not
    // set again, and with no difference at all nothing is written.
    if (originalCppCodeStylePreferences->codeStyleSettings()
        != m_pageCppCodeStylePreferences->codeStyleSettings()) {
        originalCppCodeStylePreferences->setCodeStyleSettings(
            m_pageCppCodeStylePreferences->codeStyleSettings());
        originalCppCodeStylePreferences->toSettings(QLatin1String("Cpp"), s);
    }
    if (originalCppCodeStylePreferences->tabSettings()
        != m_pageCppCodeStylePreferences->tabSettings()) {
        originalCppCodeStylePreferences->setTabSettings(
            m_pageCppCodeStylePreferences->tabSettings());
        originalCppCodeStylePreferences->toSettings(QLatin1String("Cpp"), s);
    }
    if (originalCppCodeStylePreferences->currentDelegate()
        != m_pageCppCodeStylePreferences->currentDelegate()) {
        originalCppCodeStylePreferences->setCurrentDelegate(
            m_pageCppCodeStylePreferences->currentDelegate());
        originalCppCodeStylePreferences->toSettings(QLatin1String("Cpp"), s);
    }
}

void CppCodeStyleSettingsPage::finish()
{
    // Deleting the widget also clears the QPointer, so the next widget() call starts from a new
    // copy and unapplied edits are dropped.
    delete m_widget;
    m_pageCppCodeStylePreferences = nullptr;
}

} // namespace CppTools::Internal
