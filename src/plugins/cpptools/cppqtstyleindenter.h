#pragma once

#include <texteditor/indenter.h>

namespace CppTools {

class CppCodeStylePreferences;
class CppCodeStyleSettings;

// Re-indents C++ with the Qt-style formatter. The code style is read anew on
// every call so that a changed global or project style applies at once.
class CppQtStyleIndenter : public TextEditor::Indenter
{
public:
    CppQtStyleIndenter();
    ~CppQtStyleIndenter() override;

    bool isElectricCharacter(const QChar &ch) const override;
    void indentBlock(QTextDocument *document, const QTextBlock &block,
                     const QChar &typedChar, const TextEditor::TabSettings &tabSettings) override;
    void indent(QTextDocument *document, const QTextCursor &cursor,
                const QChar &typedChar, const TextEditor::TabSettings &tabSettings) override;
    // Only a CppCodeStylePreferences replaces the current one.
    void setCodeStylePreferences(TextEditor::ICodeStylePreferences *preferences) override;
    void invalidateCache(QTextDocument *document) override;

    // Whether typing the electric character ch may re-indent a line with this text.
    static bool electricInLine(QChar ch, const QString &text);

private:
    CppCodeStyleSettings codeStyleSettings() const;

    CppCodeStylePreferences *m_cppCodeStylePreferences = nullptr;
};

} // namespace CppTools
