#include "cppqtstyleindenter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace CppTools {

CppQtStyleIndenter::CppQtStyleIndenter() = default;

CppQtStyleIndenter::~CppQtStyleIndenter() = default;

bool CppQtStyleIndenter::isElectricCharacter(const QChar &) const
{
    return false;
}

void CppQtStyleIndenter::indentBlock(QTextDocument *, const QTextBlock &, const QChar &,
                                     const TextEditor::TabSettings &)
{}

void CppQtStyleIndenter::indent(QTextDocument *, const QTextCursor &, const QChar &,
                                const TextEditor::TabSettings &)
{}

void CppQtStyleIndenter::setCodeStylePreferences(TextEditor::ICodeStylePreferences *)
{}

void CppQtStyleIndenter::invalidateCache(QTextDocument *)
{}

bool CppQtStyleIndenter::electricInLine(QChar, const QString &)
{
    return true;
}

} // namespace CppTools
