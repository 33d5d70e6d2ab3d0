/*
 * Declares the factory through which the text editor obtains C++ code style objects and their
 * editing tools.
 */
#pragma once

#include <texteditor/icodestylepreferencesfactory.h>

namespace CppTools {

// The C++ entry of the text editor's code style factories.
class CppCodeStylePreferencesFactory : public TextEditor::ICodeStylePreferencesFactory
{
    Q_OBJECT

public:
    CppCodeStylePreferencesFactory();

    Core::Id languageId() override;
    QString displayName() override;
    TextEditor::ICodeStylePreferences *createCodeStyle() const override;
    // Returns null unless the preferences are a CppCodeStylePreferences; otherwise the editor is
    // owned by parent, when one is given.
    QWidget *createEditor(TextEditor::ICodeStylePreferences *preferences,
                          QWidget *parent) const override;
    TextEditor::Indenter *createIndenter() const override;
    TextEditor::ISnippetProvider *snippetProvider() const override;
    QString previewText() const override;
};

} // namespace CppTools
