#pragma once

#include <QChar>

QT_BEGIN_NAMESPACE
class QTextBlock;
class QTextCursor;
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

class ICodeStylePreferences;
class TabSettings;

// Decides the indentation of lines. The base leaves every line alone but
// runs the per-line rule over a selection; languages override the rule.
class Indenter
{
public:
    Indenter();
    virtual ~Indenter();

    // A character after which the current line is re-indented at once.
    virtual bool isElectricCharacter(const QChar &ch) const;

    virtual void indentBlock(QTextDocument *document, const QTextBlock &block,
                             const QChar &typedChar, const TabSettings &tabSettings);

    virtual void indent(QTextDocument *document, const QTextCursor &cursor,
                        const QChar &typedChar, const TabSettings &tabSettings);

    // Indents the first non-blank line of the selection and moves the
    // following ones by the same amount.
    virtual void reindent(QTextDocument *document, const QTextCursor &cursor,
                          const TabSettings &tabSettings);

    virtual void setCodeStylePreferences(ICodeStylePreferences *preferences);
    virtual void invalidateCache(QTextDocument *document);
};

} // namespace TextEditor
