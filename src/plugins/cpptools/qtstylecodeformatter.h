#pragma once

#include "cppcodeformatter.h"
#include "cppcodestylesettings.h"

#include <texteditor/tabsettings.h>

namespace CppTools {

// Turns the formatter's states into columns by the Qt-style rules and keeps
// the per-block records in the editor's block user data.
class QtStyleCodeFormatter : public CodeFormatter
{
public:
    QtStyleCodeFormatter();
    QtStyleCodeFormatter(const TextEditor::TabSettings &tabSettings,
                         const CppCodeStyleSettings &settings);
    ~QtStyleCodeFormatter() override;

protected:
    void computeEntryIndent(int newState, int *indentDepth, int *savedIndentDepth,
                            int *paddingDepth, int *savedPaddingDepth) override;
    void adjustLineIndent(const CPlusPlus::Tokens &tokens, int lexerState,
                          int *indentDepth, int *paddingDepth) const override;

    void storeBlockData(const QTextBlock &block, const BlockStates &record) override;
    bool fetchBlockData(const QTextBlock &block, BlockStates *record) const override;

    void storeLexerState(const QTextBlock &block, int state) override;
    int fetchLexerState(const QTextBlock &block) const override;

private:
    TextEditor::TabSettings m_tabSettings;
    CppCodeStyleSettings m_styleSettings;
};

} // namespace CppTools
