/*
 * Creates the C++ parts that the text editor's code style support asks for: the preferences
 * object, its editor form, an indenter, the snippet provider and the preview text. The create
 * methods return new objects, while the snippet provider is an existing one that is looked up.
 */
#include "cppcodestylepreferencesfactory.h"

#include "cppcodestylepreferences.h"
#include "cppcodestylepreferenceswidget.h"
#include "cppqtstyleindenter.h"

#include <core/id.h>

#include <QLayout>

namespace CppTools {

CppCodeStylePreferencesFactory::CppCodeStylePreferencesFactory() = default;

Core::Id CppCodeStylePreferencesFactory::languageId()
{
    return Core::Id("Cpp");
}

QString CppCodeStylePreferencesFactory::displayName()
{
    return QLatin1String("C++");
}

TextEditor::ICodeStylePreferences *CppCodeStylePreferencesFactory::createCodeStyle() const
{
    return new CppCodeStylePreferences;
}

QWidget *CppCodeStylePreferencesFactory::createEditor(
    TextEditor::ICodeStylePreferences *preferences, QWidget *parent) const
{
    // The cast gives null for null or for another language's preferences, and then no editor is
    // made.
    auto cppPreferences = qobject_cast<CppCodeStylePreferences *>(preferences);
    if (!cppPreferences)
        return nullptr;
    auto widget = new Internal::CppCodeStylePreferencesWidget(parent);
    // Flush with the host's own margins.
    widget->layout()->setContentsMargins(0, 0, 0, 0);
    // Fills the form and connects it to the preferences, so later edits are stored at once.
    widget->setCodeStyle(cppPreferences);
    return widget;
}

TextEditor::Indenter *CppCodeStylePreferencesFactory::createIndenter() const
{
    return new CppQtStyleIndenter;
}

TextEditor::ISnippetProvider *CppCodeStylePreferencesFactory::snippetProvider() const
{
    return Internal::cppSnippetProvider();
}

QString CppCodeStylePreferencesFactory::previewText() const
{
    return QString::fromLatin1(Internal::cppCodeStylePreviewText());
}

} // namespace CppTools
